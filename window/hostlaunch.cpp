#include "hostlaunch.h"

#include "common/localpath.h"
#include "platform/shell.h"

QString hostExecutablePath(const QDir &installation)
{
    return localPath(installation.absolutePath() + QStringLiteral("\\3dsmax.exe"));
}

void launchHost(const QDir &installation)
{
    platform::shellOpen(hostExecutablePath(installation).toStdU16String());
}
