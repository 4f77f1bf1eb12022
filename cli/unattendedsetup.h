#pragma once

#include "commandline.h"
#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"
#include "install/installselection.h"

#include <QStringList>

#include <functional>

// The setup without a window: installs, removes or fetches as the command line says, with the
// window's defaults and checks, the same downloads and workers, progress on standard output,
// errors on standard error, and every event in the log. Asks nothing.
class UnattendedSetup
{
public:
    // Kept stable: scripts that deploy the plug-in depend on them.
    enum ExitCode {
        Done = 0,
        WrongCommandLine = 1,
        LicenceNotAccepted = 2,
        HostRunning = 3,
        NothingToDo = 4,
        SomethingFailed = 5,
        Stopped = 6,
        AnotherSetupRunning = 7,
    };

    explicit UnattendedSetup(const CommandLine &line);
    // Also tells every line to a view (the progress window), failures marked.
    void showLinesIn(const std::function<void(const QString &, bool failure)> &view)
    {
        lineView = view;
    }
    // Needs a running Qt application object (no GUI); returns the exit code.
    int run();

private:
    int install();
    int uninstall();
    int downloadTo();
    int list();

    // The versions found that the plug-in was installed into before.
    QStringList recordedVersions() const;
    // Whether the run is for every user of the machine: asked for, or as the system account.
    bool forAllUsers() const;
    // The versions the command line names among those given, or the default ones; a named
    // version that is not among them is a failure.
    QStringList chosenVersions(const QStringList &available, const QStringList &defaults);
    // libraryArrived is called once the library's download is saved and verified.
    bool fetch(const QStringList &versions, bool withLibrary,
               const std::function<void()> &libraryArrived = {});
    bool copyFromFolder(const QString &folder, const QStringList &paths);
    // Brings what Windows lists in line with the machine, then tells what was done and failed.
    int outcome(SetupReport report);

    void say(const QString &text);
    void complain(const QString &text);

    const CommandLine line;
    std::function<void(const QString &, bool)> lineView;
    HostTable hosts;
    QStringList missingVersions;
    QStringList cancelledDownloads;
};
