#pragma once

#include "common/phrase.h"

#include <QString>

// Where the plug-in lives: its download names, its registry key and values, and the files it
// installs into each 3ds Max. The installation, the removal, the pages and the tests all take
// them from here.
namespace pluginlayout {

// The install page's row of the library, beside the version labels.
QString libraryLabel();
// A row's label as the user reads it: the library's in the window's language, a version's as is.
Phrase shownLabel(const QString &label);
// The library archive, under the download base address and in the download directory.
QString archiveName();
// The module of one 3ds Max version, under "plugins/" of the download base address.
QString moduleName(const QString &label);
QString modulePathOnServer(const QString &label);

// The values under pluginKey() ...
QString hostPathValue(); // the download base address
QString libraryDirValue(); // the library directory
QString libraryVersionValue(); // the library's release version
// ... and under pluginVersionKey(label).
QString installDirValue(); // the plug-in directory of that version
QString autoCheckValue();
QString moduleVersionValue(); // the release version of that version's module
// What an installation notes before it places files and clears once it has recorded them: the
// plug-in directory of a version (under its key) and the library directory (under pluginKey()).
QString pendingInstallDirValue();
QString pendingLibraryDirValue();
// Under pluginKey(): what the installed library was unpacked from (see pluginrecord).
QString librarySignatureValue();

// A file that goes from the library into a 3ds Max directory, as (target, source) suffixes.
struct HostFile
{
    const char *target;
    const char *source;
};
constexpr int kHostFileCount = 10;
extern const HostFile hostFiles[kHostFileCount];

// What a file that replaces another is called beside it until it is whole: a kill may leave
// one, which the next installation or removal takes away.
QString incomingSuffix();

} // namespace pluginlayout

// The plug-in's key under the current user's root, and the key of one 3ds Max version in it;
// the maker's key above it, which goes once nothing is left in it.
QString pluginKey();
QString makerKey();
QString pluginVersionKey(const QString &label);
