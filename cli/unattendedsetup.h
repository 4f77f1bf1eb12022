#pragma once

#include "commandline.h"
#include "hosts/hostdiscovery.h"
#include "runconsole.h"

// The setup without a window: installs, removes, fetches or lists as the command line says,
// with the window's defaults and checks, the same downloads and workers, progress on standard
// output, errors on standard error, and every event in the log. Asks nothing. Takes the log and
// the one-setup-at-a-time lock, then hands the work to the run the command line asks for.
class UnattendedSetup
{
public:
    explicit UnattendedSetup(const CommandLine &line);
    // Also tells every line to a view (the progress window), failures marked.
    void showLinesIn(const RunConsole::View &view) { console.showLinesIn(view); }
    // Needs a running Qt application object (no GUI); returns the exit code (exitcode.h).
    int run();

private:
    const CommandLine line;
    RunConsole console;
    HostTable hosts;
};
