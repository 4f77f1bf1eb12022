#pragma once

#include "commandline.h"
#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"
#include "runconsole.h"

#include <QStringList>

// One run of the command line that changes the machine (an installation, a removal, a download
// for later): the arguments go in, an exit code comes out. What the runs share is here.
class CommandRun
{
public:
    CommandRun(const CommandLine &line, const HostTable &hosts, RunConsole &console);
    virtual ~CommandRun() = default;
    virtual int run() = 0;

protected:
    // The versions found that the plug-in was installed into before.
    QStringList recordedVersions() const;
    // Whether the run is for every user of the machine: asked for, or as the system account.
    bool forAllUsers() const;
    // The versions the command line names among those given, or the default ones; a named
    // version that is not among them is a failure.
    QStringList chosenVersions(const QStringList &available, const QStringList &defaults);
    // Brings what Windows lists in line with the machine, then tells what was done and failed.
    int outcome(SetupReport report);

    const CommandLine &line;
    const HostTable &hosts;
    RunConsole &console;

private:
    QStringList missingVersions;
};
