/*
 * Rewrites a\b.txt as a/b.txt unless the system itself separates directories with backslashes.
 */
#include "localpath.h"

#include "platform/paths.h"

QString localPath(const QString &path)
{
    if (platform::backslashIsSeparator())
        return path;
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
}
