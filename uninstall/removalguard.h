#pragma once

#include "hosts/hostdiscovery.h"

#include <QString>

// What "Uninstall all" may do with the recorded library directory.
enum class LibraryRemoval {
    Whole, // this setup's own library: removed with everything in it
    OwnFilesOnly, // not known to be ours: only the plug-in's own files go
    Nothing, // a link, a system directory, or no proper path: left as it is
};

LibraryRemoval libraryRemoval(const QString &recordedPath, const HostTable &hosts);

// Whether removing this directory with everything in it could take what is not ours: a root,
// a system directory, the home directory or one of its ancestors, or a directory that holds a
// 3ds Max installation.
bool isProtectedDirectory(const QString &path, const HostTable &hosts);
