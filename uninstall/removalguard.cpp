/*
 * Decides how much of a recorded library directory an uninstall may delete. Paths are resolved
 * before they are compared, so that a link or another spelling of an existing directory cannot
 * hide what it is, and the comparison is one of containment. libraryRemoval first rules out what
 * may not be touched, then grants whole removal only to a marked directory that
 * isProtectedDirectory does not hold back.
 */
#include "removalguard.h"

#include "common/librarymarker.h"
#include "common/localpath.h"
#include "common/userhome.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Case is ignored on purpose: sparing a directory too many costs nothing.
bool sameOrInside(const QString &path, const QString &directory)
{
    // The slash keeps a sibling out: C:/Max2 is not inside C:/Max. A root such as C:/ already ends
    // in one.
    return path.compare(directory, Qt::CaseInsensitive) == 0
        || path.startsWith(directory.endsWith(QLatin1Char('/')) ? directory
                                                                : directory + QLatin1Char('/'),
                           Qt::CaseInsensitive);
}

QString resolved(const QString &path)
{
    // canonicalFilePath gives an empty string for a path that does not exist, hence the textual
    // fallback.
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

bool isProtectedDirectory(const QString &path, const HostTable &hosts)
{
    const QString target = resolved(path);
    if (target.isEmpty() || QDir(target).isRoot())
        return true;
    // The order of arguments matters: this asks whether the home lies in the target. C:/Users is
    // refused, a library below the home is not.
    const QString home = resolved(userHomePath());
    if (sameOrInside(home, target))
        return true;
    for (const platform::SystemDirectory &system : platform::systemDirectories()) {
        const QString directory = resolved(QString::fromStdU16String(system.path));
        // Where within is set, everything below the system directory is covered too, not only its
        // ancestors.
        if (sameOrInside(directory, target) || (system.within && sameOrInside(target, directory)))
            return true;
    }
    for (const QDir &host : hosts) {
        if (sameOrInside(resolved(host.absolutePath()), target))
            return true;
    }
    return false;
}

LibraryRemoval libraryRemoval(const QString &recordedPath, const HostTable &hosts)
{
    QString path = QDir::fromNativeSeparators(localPath(recordedPath));
    // A trailing separator names the same directory; a root keeps its own.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))
           && !(path.size() == 3 && path.at(1) == QLatin1Char(':')))
        path.chop(1);
    // A recorded path must name its directory plainly: no relative path, no "." or "..".
    if (!QDir::isAbsolutePath(path) || QDir::cleanPath(path) != path)
        return LibraryRemoval::Nothing;
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir() || QDir(path).isRoot())
        return LibraryRemoval::Nothing;
    const QString target = resolved(path);
    // Asked here as well because isProtectedDirectory alone would lead to OwnFilesOnly; in a
    // system directory not even those files are removed.
    for (const platform::SystemDirectory &system : platform::systemDirectories()) {
        const QString directory = resolved(QString::fromStdU16String(system.path));
        if (sameOrInside(directory, target) || (system.within && sameOrInside(target, directory)))
            return LibraryRemoval::Nothing;
    }
    if (isMarkedLibrary(path) && !isProtectedDirectory(path, hosts))
        return LibraryRemoval::Whole;
    return LibraryRemoval::OwnFilesOnly;
}
