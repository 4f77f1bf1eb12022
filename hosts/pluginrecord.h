#pragma once

#include "hostdiscovery.h"
#include "verify/releaseversion.h"

#include <QString>
#include <QStringList>

// What the registry records of an installation, read for every part that needs it: the
// installation itself, the removal, Windows' own records and the command line's listing.
namespace pluginrecord {

// The plug-in directory recorded for a version, or empty.
QString pluginDirectory(const QString &label);
// The versions of `hosts` that the plug-in is recorded for, ascending.
QStringList versions(const HostTable &hosts);
// The recorded library directory, or empty.
QString libraryDirectory();
// The release versions recorded with a version's module and with the library: none where the
// record has no version (an installation of a release signed without one, or made before
// versions were recorded) or one that is not a version.
verify::ReleaseVersion moduleVersion(const QString &label);
verify::ReleaseVersion libraryVersion();
// Where an installation cut short began to place a version's files without recording it, or
// empty; and the versions of `hosts` that have such files and no record.
QString interruptedPluginDirectory(const QString &label);
QStringList interruptedVersions(const HostTable &hosts);
// The digest of the signature of the library archive that was unpacked whole into the recorded
// library directory, or empty; and the digest of a signature, as it is recorded: alike for two
// signatures of the same bytes by the same key, whatever their comments.
QString librarySignature();
QString signatureDigest(const QByteArray &signature);
// The library directory that an installation cut short began to unpack into, or empty.
QString interruptedLibraryDirectory();

} // namespace pluginrecord
