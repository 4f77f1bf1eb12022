#include "downloaddirectory.h"

#include "common/localpath.h"
#include "platform/paths.h"
#include "runfolder.h"

#include <QDir>

QString privateDownloadDirectory()
{
    // Qt's separators, as every path the download layer builds below it.
    return QDir::fromNativeSeparators(QString::fromStdU16String(
        platform::privateTemporaryDirectory(platform::systemTemporaryDirectory())));
}

QString downloadDirectory()
{
    return runFolder(privateDownloadDirectory());
}

QString downloadedFilePath(const QString &fileName)
{
    // An empty directory gives an empty path, which DownloadTask::start takes as having nowhere to
    // save.
    const QString directory = downloadDirectory();
    if (directory.isEmpty())
        return QString();
    return localPath(directory + QLatin1Char('\\') + fileName);
}

QString signaturePath(const QString &filePath)
{
    return filePath + QStringLiteral(".minisig");
}
