#pragma once

#include "hosts/hostdiscovery.h"
#include "install/installselection.h"
#include "uninstall/uninstallworker.h"

#include <QObject>
#include <QString>
#include <QStringList>

// What the pages of one run share, and how they ask for what only the window can do. The pages
// hold this, never the window: they change the state and emit the requests; the window (or any
// other front end) carries them out.
class SetupSession : public QObject
{
    Q_OBJECT

public:
    enum Page { StartPage = 0, UninstallPage = 1, InstallPage = 2, EndPage = 3 };

    HostTable hosts;
    QString currentVersion;
    bool versionGiven = false; // the run is for currentVersion, named on the command line
    InstallSelection installSelection;
    QStringList cancelledDownloads; // of the last download round

signals:
    void pageRequested(int page);
    void pictureRequested(const QString &picture);
    // The library of installSelection has arrived whole while other downloads may still run:
    // the installation may begin with it.
    void libraryArrived();
    // The downloads of installSelection have ended: the installation is to run, or to go on.
    void installRequested();
    void uninstallRequested(const UninstallChoice &choice);
    // Ends the run, starting the chosen 3ds Max where the end page offers it.
    void closeRequested();
    // Ends the run and starts nothing.
    void exitRequested();
};
