#include "downloadtorun.h"

#include "common/localpath.h"
#include "download/downloaddirectory.h"
#include "exitcode.h"
#include "install/downloadverifier.h"
#include "install/installdefaults.h"
#include "platform/files.h"
#include "sourcefetch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

int DownloadToRun::run()
{
    const Phrase problem =
        installdefaults::directoryProblem(QStringLiteral("--download-to"), line.downloadTo);
    if (!problem.isEmpty()) {
        console.complain(problem.english());
        return WrongCommandLine;
    }
    // An offline layout is often made where no 3ds Max is installed: any version may be named.
    const QStringList versions =
        line.versions.isEmpty() ? QStringList(hosts.keys()) : line.versions;
    const bool withLibrary = !line.noLibrary;
    if (versions.isEmpty() && !withLibrary) {
        console.complain(
            QStringLiteral("Nothing to download: no version is named or found, and the "
                           "library is left out."));
        return NothingToDo;
    }
    if (!SourceFetch(line, console).fetch(versions, withLibrary))
        return Stopped;

    const QDir target(localPath(line.downloadTo.trimmed()));
    int failed = 0;
    for (const QString &serverPath : SourceFetch::serverPaths(versions, withLibrary)) {
        const QString name = QFileInfo(serverPath).fileName();
        const QString from = downloadedFilePath(name);
        platform::File checked;
        if (from.isEmpty() || checkDownload(from, name, checked) != DownloadCheck::Authentic) {
            console.complain(QStringLiteral("%1: not downloaded whole and verified").arg(name));
            ++failed;
            continue;
        }
        const QString to = target.filePath(serverPath);
        QDir().mkpath(QFileInfo(to).absolutePath());
        // The bytes that were checked, from the handle they were checked through.
        QFile::remove(to);
        const bool copied = platform::copyOpenFile(checked, localPath(to).toStdU16String())
            && QFile::copy(signaturePath(from), signaturePath(to));
        if (copied) {
            console.say(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(to)));
        } else {
            console.complain(QStringLiteral("%1 could not be saved in %2")
                                 .arg(name, QDir::toNativeSeparators(target.absolutePath())));
            ++failed;
        }
    }
    return failed > 0 ? SomethingFailed : Done;
}
