#pragma once

#include <QString>

// A path as the program builds it (absolute path, then a backslash and a name) in the form the
// system takes: unchanged on Windows, with every backslash turned into a slash elsewhere.
QString localPath(const QString &path);
