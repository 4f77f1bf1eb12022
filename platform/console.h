#pragma once

namespace platform {

// Gives standard output and error the console of the process that started this one, where they
// have no place of their own: a Windows program of the window subsystem has none, so without
// this nothing it prints shows in cmd or PowerShell. Output already redirected stays where it
// goes. Elsewhere there is nothing to do.
void attachParentConsole();

// From now on Ctrl+C and a request to end the process (SIGINT and SIGTERM; on Windows the
// console's Ctrl+C, Ctrl+Break and close) only set a flag, so that the run can stop between two
// steps and leave nothing half-written.
void catchStopRequests();
bool stopRequested();

} // namespace platform
