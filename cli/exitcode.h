#pragma once

// The command line's exit codes. Kept stable: scripts and deployment tools depend on them.
enum ExitCode {
    Done = 0,
    WrongCommandLine = 1,
    LicenceNotAccepted = 2,
    HostRunning = 3,
    NothingToDo = 4,
    SomethingFailed = 5,
    Stopped = 6,
    AnotherSetupRunning = 7,
    UpdateAvailable = 8, // --check-updates: what is installed is not what is published

};
