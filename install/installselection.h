#pragma once

#include <QDir>
#include <QMap>
#include <QPair>
#include <QString>

// Row label (a version label, or the library's) to whether it is chosen and its directory.
using InstallSelection = QMap<QString, QPair<bool, QDir>>;
