#include "pluginrecord.h"

#include "pluginlayout.h"
#include "registrystrings.h"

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

QString interruptedLibraryDirectory()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                         pendingLibraryDirValue());
}

} // namespace pluginrecord
