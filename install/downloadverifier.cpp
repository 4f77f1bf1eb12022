#include "downloadverifier.h"

#include "common/setuplog.h"
#include "download/downloaddirectory.h"
#include "platform/files.h"
#include "verify/signaturecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool verifyHeld(platform::File &file, const QByteArray &signatureText, const QString &fileName)
{
    std::uint64_t offset = 0;
    const auto read = [&file, &offset](unsigned char *buffer, std::size_t capacity) -> long long {
        const long long got = file.readAt(offset, buffer, capacity);
        if (got > 0)
            offset += static_cast<std::uint64_t>(got);
        return got;
    };
    return verify::checkSignature(read, signatureText.toStdString(), BRIXELLE_TRUSTED_KEY,
                                  fileName.toStdString())
        == verify::Verdict::Authentic;
}
} // namespace

DownloadCheck checkDownload(const QString &path, const QString &fileName, platform::File &held)
{
    return checkAgainstSignature(path, signaturePath(path), fileName, held);
}

bool verifiesAgainst(const QString &path, const QByteArray &signature, const QString &fileName)
{
    std::u16string why;
    platform::File file = platform::File::openHeld(path.toStdU16String(), why);
    return file.isOpen() && signature.size() <= verify::kMaxSignatureBytes
        && verifyHeld(file, signature, fileName);
}

DownloadCheck checkAgainstSignature(const QString &path, const QString &signatureFile,
                                    const QString &fileName, platform::File &held)
{
    held.close();
    QFile signature(signatureFile);
    if (!signature.open(QIODevice::ReadOnly))
        return DownloadCheck::Missing;
    std::u16string why;
    platform::File file = platform::File::openHeld(path.toStdU16String(), why);
    if (!file.isOpen()) {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            setuplog::write(
                QStringLiteral("not used: %1: %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromStdU16String(why)));
        return DownloadCheck::Missing;
    }
    if (signature.size() > verify::kMaxSignatureBytes)
        return DownloadCheck::Refused;
    if (!verifyHeld(file, signature.readAll(), fileName))
        return DownloadCheck::Refused;
    held = std::move(file);
    return DownloadCheck::Authentic;
}
