#pragma once

#include <QString>

// A small file that the installation leaves in the library directory. Removing the whole
// directory is allowed only where it is found: whatever else a recorded path names is not ours.
QString libraryMarkerName();
bool markAsLibrary(const QString &libraryDir);
bool isMarkedLibrary(const QString &libraryDir);
