#pragma once

#include <functional>
#include <string>

// The copy of the setup that stays on the machine for as long as the plug-in is installed, so
// that the system's list of programs can start its removal.
namespace platform {

// Its folder: %ProgramFiles%\Vantorix\Brixelle Setup on Windows; elsewhere a folder beside the
// registry's hives, which are this backend's machine. Empty when the system names none.
std::u16string keptCopyDirectory();

// Removes that folder now, with everything in it, and the maker's folder above it where that is
// left empty; retries for a few seconds while a file of it is still held (by a program that has
// just ended, or a virus scanner).
bool removeKeptCopyFolder(std::u16string &why);

// Removes that folder while the program running from it is still running. False, with why,
// when it cannot; true with `why` set when it can, but not wholly as it should (what stays). On
// Windows a running program's file cannot be deleted: a temporary copy of the program is started
// with `--remove-kept-copy <this process's id> <log>`, waits for this process to end, removes the
// folder, and vanishes itself when it ends (its file is opened for deletion on close and the handle
// handed to it). Elsewhere the folder goes at once.
bool removeKeptCopyOfRunningProgram(const std::u16string &logFile, std::u16string &why);

// The temporary copy's part: waits (a minute at most) for the process to end, then takes the
// one-setup lock, so that no setup started meanwhile is placing a new kept copy while this one
// deletes. Holding it, it removes the folder only when stillWanted() says the removal still
// stands (nothing installed again since). False, with why, when it removed nothing.
bool removeKeptCopyAfter(unsigned long processId, const std::function<bool()> &stillWanted,
                         std::u16string &why);

// The cleaner's last step, once the folder is gone or stays for good: its own file, still held for
// deletion at its end, leaves the folder made for it, and that folder goes now rather than at the
// next restart. Nothing to do where there is no cleaner.
void leaveCleanerFolder();

} // namespace platform
