#pragma once

#include "hosts/hostdiscovery.h"
#include "install/installselection.h"
#include "outcomewords.h"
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
    // The run is for every user of the computer: the values are recorded for the machine, and
    // the library's default folder is one that every user can read.
    bool forAllUsers = false;
    InstallSelection installSelection;
    QStringList cancelledDownloads; // of the last download round
    OutcomeWords outcome; // of the last installation or removal, for the end page

    // Whether an installation or a removal is running. Going back is not offered meanwhile: a
    // round that has begun with the library ends with what its page chose.
    bool isWorking() const { return working; }
    void setWorking(bool now)
    {
        if (working != now) {
            working = now;
            emit workingChanged(now);
        }
    }

signals:
    void workingChanged(bool working);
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

private:
    bool working = false;
};
