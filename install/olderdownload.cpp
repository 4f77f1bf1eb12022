#include "olderdownload.h"

#include "common/localpath.h"
#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "verify/signaturecheck.h"

#include <QFile>

using namespace pluginlayout;

Phrase OlderDownload::refusal() const
{
    if (offered.isNone())
        return Phrase::translate("InstallWorker",
                                 "not replaced: %1 is installed and the download carries no "
                                 "version, which counts as older than every version")
            .arg(QString::fromStdString(installed.toString()));
    return Phrase::translate("InstallWorker",
                             "not replaced: %1 is installed and the download is %2, an older "
                             "version")
        .arg(QString::fromStdString(installed.toString()))
        .arg(QString::fromStdString(offered.toString()));
}

std::optional<verify::ReleaseVersion> signedVersion(const QByteArray &signatureText)
{
    // The file's name is checked with the file; the version needs no name to be the maker's.
    const verify::StreamingCheck check(signatureText.toStdString(), BRIXELLE_TRUSTED_KEY,
                                       std::string());
    return check.version();
}

std::optional<verify::ReleaseVersion> signedVersionOf(const QString &path)
{
    QFile signature(signaturePath(path));
    if (!signature.open(QIODevice::ReadOnly) || signature.size() > verify::kMaxSignatureBytes)
        return std::nullopt;
    return signedVersion(signature.readAll());
}

QString downloadPathOf(const QString &label, const QString &downloads)
{
    const QString name = label == libraryLabel() ? archiveName() : moduleName(label);
    return localPath(downloads + QLatin1Char('\\') + name);
}

namespace {

std::optional<OlderDownload> olderThanRecorded(const QString &label,
                                               const std::optional<verify::ReleaseVersion> &offered)
{
    const bool isLibrary = label == libraryLabel();
    const bool recorded = isLibrary ? !pluginrecord::libraryDirectory().isEmpty()
                                    : !pluginrecord::pluginDirectory(label).isEmpty();
    if (!recorded)
        return std::nullopt;
    if (!offered)
        return std::nullopt;
    const verify::ReleaseVersion installed =
        isLibrary ? pluginrecord::libraryVersion() : pluginrecord::moduleVersion(label);
    if (*offered >= installed)
        return std::nullopt;
    return OlderDownload {label, installed, *offered};
}

} // namespace

std::optional<OlderDownload> olderDownload(const QString &label, const QString &path)
{
    return olderThanRecorded(label, signedVersionOf(path));
}

std::optional<OlderDownload> olderDownload(const QString &label, const QByteArray &signatureText)
{
    return olderThanRecorded(label, signedVersion(signatureText));
}
