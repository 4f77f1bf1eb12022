#include "pluginrecord.h"

#include "pluginlayout.h"
#include "registrystrings.h"

#include <QCryptographicHash>

using namespace pluginlayout;

namespace pluginrecord {

QString pluginDirectory(const QString &label)
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label),
                         installDirValue());
}

QStringList versions(const HostTable &hosts)
{
    QStringList recorded;
    for (const QString &label : hosts.keys()) {
        if (!pluginDirectory(label).isEmpty())
            recorded.append(label);
    }
    return recorded;
}

QString libraryDirectory()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), libraryDirValue());
}

namespace {

verify::ReleaseVersion recordedVersion(const QString &subKey, const QString &valueName)
{
    const QString text = readRegString(platform::RegistryRoot::CurrentUser, subKey, valueName);
    return verify::ReleaseVersion::parse(text.toStdString()).value_or(verify::ReleaseVersion());
}

} // namespace

verify::ReleaseVersion moduleVersion(const QString &label)
{
    return recordedVersion(pluginVersionKey(label), moduleVersionValue());
}

verify::ReleaseVersion libraryVersion()
{
    return recordedVersion(pluginKey(), libraryVersionValue());
}

QString interruptedPluginDirectory(const QString &label)
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label),
                         pendingInstallDirValue());
}

QStringList interruptedVersions(const HostTable &hosts)
{
    QStringList interrupted;
    for (const QString &label : hosts.keys()) {
        if (pluginDirectory(label).isEmpty() && !interruptedPluginDirectory(label).isEmpty())
            interrupted.append(label);
    }
    return interrupted;
}

QString librarySignature()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), librarySignatureValue());
}

QString signatureDigest(const QByteArray &signature)
{
    // The line that signs the file's bytes, which the same key gives the same bytes every time:
    // the comments around it change with each signing (minisign's timestamp, say).
    QByteArray signatureLine;
    for (const QByteArray &line : signature.split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith("untrusted comment:")) {
            signatureLine = line.trimmed();
            break;
        }
    }
    // Not a check of authenticity, which the signature itself is: only whether two are alike.
    return QString::fromLatin1(
        QCryptographicHash::hash(signatureLine, QCryptographicHash::Sha256).toHex());
}

QString interruptedLibraryDirectory()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                         pendingLibraryDirValue());
}

} // namespace pluginrecord
