/*
 * Writes and recognises the file that marks a directory as the library. A mark counts only if it
 * is a plain file, not a link, and holds exactly the expected text.
 */
#include "librarymarker.h"

#include "localpath.h"

#include <QFile>
#include <QFileInfo>

namespace {
const QByteArray kMarkerText = QByteArrayLiteral(
    "This directory is the Brixelle library made by Brixelle setup; removing the plug-in with "
    "\"Uninstall all\" removes it whole.\n");

QString markerPath(const QString &libraryDir)
{
    return localPath(libraryDir + QLatin1Char('\\') + libraryMarkerName());
}
} // namespace

QString libraryMarkerName()
{
    return QStringLiteral(".brixelle-library");
}

bool markAsLibrary(const QString &libraryDir)
{
    if (isMarkedLibrary(libraryDir))
        return true;
    // A file of this name with other content is emptied and written anew; for a link the marking
    // fails.
    QFile marker(markerPath(libraryDir));
    return !QFileInfo(marker.fileName()).isSymLink() && marker.open(QIODevice::WriteOnly)
        && marker.write(kMarkerText) == kMarkerText.size();
}

bool isMarkedLibrary(const QString &libraryDir)
{
    const QFileInfo info(markerPath(libraryDir));
    if (info.isSymLink() || !info.isFile())
        return false;
    QFile marker(info.filePath());
    // Asks for one byte more than the text, so that a longer file that merely begins with it does
    // not match.
    return marker.open(QIODevice::ReadOnly) && marker.read(kMarkerText.size() + 1) == kMarkerText;
}
