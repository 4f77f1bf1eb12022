#include "releasesigner.h"

#include "minisignsecretkey.h"
#include "verify/blake2b512.h"
#include "verify/signaturecheck.h"
#include "wholefile.h"

#include <QDateTime>
#include <QFile>

#include <sodium.h>

#include <array>
#include <optional>

namespace {

QByteArray base64(const unsigned char *data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)).toBase64();
}

} // namespace

ReleaseSigner::ReleaseSigner(const MinisignSecretKey &key, const QString &version)
    : m_key(key)
    , m_version(version)
{
}

// The file's BLAKE2b-512, what minisign's prehashed signature signs.
bool ReleaseSigner::digestOf(const QString &path, verify::Blake2b512::Digest &digest)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_why = file.errorString();
        return false;
    }
    const QString hashFailed = QStringLiteral("the file's hash could not be computed");
    verify::Blake2b512 hash;
    if (!hash.restart()) {
        m_why = hashFailed;
        return false;
    }
    if (!readFileInBlocks(file, [&hash](const unsigned char *data, std::size_t size) {
            hash.update(data, size);
        })) {
        m_why = file.errorString();
        return false;
    }
    if (!hash.finish(digest)) {
        m_why = hashFailed;
        return false;
    }
    return true;
}

QString ReleaseSigner::signatureFor(const QString &path, const QString &downloadName)
{
    verify::Blake2b512::Digest digest {};
    if (!digestOf(path, digest))
        return {};
    const std::array<unsigned char, crypto_sign_BYTES> signature =
        m_key.sign(digest.data(), digest.size());
    std::array<unsigned char, 2 + 8 + crypto_sign_BYTES> line {'E', 'D'};
    std::copy(m_key.keyNumber().begin(), m_key.keyNumber().end(), line.begin() + 2);
    std::copy(signature.begin(), signature.end(), line.begin() + 10);

    const QByteArray trusted = QStringLiteral("timestamp:%1\tfile:%2\tversion:%3")
                                   .arg(QDateTime::currentSecsSinceEpoch())
                                   .arg(downloadName, m_version)
                                   .toUtf8();
    QByteArray signedComment(reinterpret_cast<const char *>(signature.data()),
                             static_cast<int>(signature.size()));
    signedComment += trusted;
    const std::array<unsigned char, crypto_sign_BYTES> global =
        m_key.sign(reinterpret_cast<const unsigned char *>(signedComment.constData()),
                   static_cast<std::size_t>(signedComment.size()));
    return QStringLiteral("untrusted comment: signature from minisign secret key\n%1\n"
                          "trusted comment: %2\n%3\n")
        .arg(QString::fromLatin1(base64(line.data(), line.size())), QString::fromUtf8(trusted),
             QString::fromLatin1(base64(global.data(), global.size())));
}

bool ReleaseSigner::sign(const QString &path, const QString &downloadName)
{
    m_why.clear();
    const QString signature = signatureFor(path, downloadName);
    if (signature.isEmpty())
        return false;
    if (!saveWholeFile(path + QStringLiteral(".minisig"), signature.toUtf8(), m_why))
        return false;
    // What the setup will do with it: the file read back from the disk against the signature
    // read back, with the key the signature names, and the version it tells before the body.
    QFile file(path);
    QFile written(path + QStringLiteral(".minisig"));
    if (!file.open(QIODevice::ReadOnly) || !written.open(QIODevice::ReadOnly)) {
        m_why = QStringLiteral("the file and its signature could not be read back");
        return false;
    }
    verify::StreamingCheck check(written.readAll().toStdString(), m_key.publicKeyLine(),
                                 downloadName.toStdString());
    const std::optional<verify::ReleaseVersion> version = check.version();
    if (check.early() != verify::Verdict::Authentic || !version
        || QString::fromStdString(version->toString()) != m_version) {
        m_why = QStringLiteral("the signature written does not carry version %1").arg(m_version);
        return false;
    }
    const bool readWhole = readFileInBlocks(
        file, [&check](const unsigned char *data, std::size_t size) { check.update(data, size); });
    const verify::Verdict verdict = check.finish();
    if (!readWhole || verdict != verify::Verdict::Authentic) {
        m_why = QStringLiteral("the signature written does not verify (verdict %1)")
                    .arg(static_cast<int>(verdict));
        return false;
    }
    return true;
}
