/*
 * Finds the user's home directory, trusting the named profile only where it is an existing folder.
 */
#include "userhome.h"

#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

QString userHomePath()
{
    const QString profile = QString::fromStdU16String(platform::userProfileDirectory());
    if (!profile.isEmpty() && QFileInfo(profile).isDir())
        return QDir::fromNativeSeparators(profile);
    return QDir::homePath();
}
