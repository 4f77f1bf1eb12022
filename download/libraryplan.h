#pragma once

#include "archive/libraryindex.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

// What an update of the library must fetch and remove: the entries of the new index that the
// library does not hold as the new version has them, and the files of the installed version
// that the new one dropped. "Holds" means that the index kept with the installed library lists
// the entry with the same name, size and BLAKE2b, and that its file is there with that size.
// A library without that index holds nothing, so an update of it fetches every entry.
class LibraryPlan
{
public:
    static LibraryPlan between(const archive::LibraryIndex &installed,
                               const archive::LibraryIndex &next, const QString &libraryDir);

    // The index kept in the library folder; false when there is none that reads whole.
    static bool readInstalled(const QString &libraryDir, archive::LibraryIndex &installed);
    // Its file's name in the library folder.
    static QString installedIndexName();

    // A file's path in the library as one key, whichever separators, empty components and case
    // name it, as the library folder on Windows takes them.
    static QString entryKey(const QString &path);
    // The name an entry unpacks to, as the archive layer cleans it.
    static QString cleanedName(const std::string &storedName);

    std::vector<std::size_t> fetched; // positions in the new index, in its order
    QStringList dropped; // cleaned names of the installed version's entries
};
