/*
 * Checks a downloaded file against the signature file beside it, handing the content to the
 * verifier through a callback instead of loading it here.
 */
#include "downloadverifier.h"

#include "download/downloaddirectory.h"
#include "verify/signaturecheck.h"

#include <QFile>

namespace {
// A minisign signature file is a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxSignatureBytes = 16384;
} // namespace

DownloadCheck checkDownload(const QString &path, const QString &fileName)
{
    QFile signature(signaturePath(path));
    QFile file(path);
    if (!signature.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return DownloadCheck::Missing;
    // The size is tested before readAll(), so an oversized signature file is never loaded; exactly
    // 16384 bytes still pass.
    if (signature.size() > kMaxSignatureBytes)
        return DownloadCheck::Refused;
    const QByteArray signatureText = signature.readAll();
    // Passes on what QFile::read() returns: the bytes read, 0 at the end, -1 on an error.
    const auto read = [&file](unsigned char *buffer, std::size_t capacity) -> long long {
        return file.read(reinterpret_cast<char *>(buffer), static_cast<qint64>(capacity));
    };
    return verify::checkSignature(read, signatureText.toStdString(), BRIXELLE_TRUSTED_KEY,
                                  fileName.toStdString())
            == verify::Verdict::Authentic
        ? DownloadCheck::Authentic
        : DownloadCheck::Refused;
}
