#pragma once

#include "commandline.h"
#include "download/bodydecision.h"
#include "runconsole.h"

#include <QString>
#include <QStringList>

#include <functional>

// Brings a run's files into the download directory, each with its signature: from the download
// server, from the address given with --source, or from a folder made by --download-to, which
// has the server's layout; through the proxy that --proxy names, if any. Tells each file on the
// console.
class SourceFetch
{
public:
    SourceFetch(const CommandLine &line, RunConsole &console);

    // libraryArrived is called once the library's download is saved and verified. Whether the
    // run may go on: false when it was asked to stop.
    bool fetch(const QStringList &versions, bool withLibrary,
               const std::function<void()> &libraryArrived = {});
    // The files whose download was cancelled.
    QStringList cancelledFiles() const { return cancelled; }
    // Asked of every download from a server once its signature holds (see
    // DownloadTask::decideBodyWith). Before fetch().
    void decideBodyWith(const BodyDecider &decider) { decideBody = decider; }
    // Says nothing of each download as it starts: a check fetches signatures only.
    bool tellsDownloads = true;
    // The library folder that a download of the library may update by its changed entries.
    void setLibraryDirectory(const QString &directory) { libraryDirectory = directory; }

    // Where the download server keeps each file.
    static QStringList serverPaths(const QStringList &versions, bool withLibrary);
    // A file with the signature beside it, replacing what was there; whether both arrived.
    static bool copyWithSignature(const QString &from, const QString &to);

private:
    bool download(const QStringList &paths, const std::function<void()> &libraryArrived);
    bool copyFromFolder(const QStringList &paths);

    const QString source;
    const QString proxy; // the command line's, instead of the system's settings
    const QString proxyUser;
    RunConsole &console;
    QStringList cancelled;
    BodyDecider decideBody;
    QString libraryDirectory;
};
