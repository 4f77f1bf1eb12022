#pragma once

namespace platform {

// Whether the system takes a backslash as a path separator. Where it does, paths are built
// exactly as Windows users see them (mixed separators included); elsewhere a backslash in a
// path the program builds is turned into a slash.
bool backslashIsSeparator();

} // namespace platform

#include <string>
#include <vector>

namespace platform {

// The system's temporary directory for this process: on Windows GetTempPath2W's where the
// system has it (for SYSTEM a folder that only SYSTEM may write), else GetTempPathW's; TMPDIR
// or /tmp elsewhere. Empty when it cannot be read.
std::u16string systemTemporaryDirectory();

// The directory that an elevated or SYSTEM run writes its downloads, partial bodies, run folders
// and log into: a sub-directory of the system's temporary directory that the setup makes itself
// and that only this account may write (on Windows also SYSTEM and the administrators, with a
// protected DACL that takes nothing from the parent; elsewhere mode 0700). One found there
// already is taken only when it is a plain directory (no link or reparse point) owned by this
// account (on Windows, or SYSTEM or the administrators); otherwise nothing is written, the result
// is empty and why says what was found.
std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory,
                                         std::u16string &why);
inline std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory)
{
    std::u16string why;
    return privateTemporaryDirectory(systemTemporaryDirectory, why);
}

// Directories of the system itself, which no removal of a setup ever takes whole: on Windows the
// Windows and program directories, elsewhere the top-level directories of the file system's
// hierarchy. With `within` those whose whole content belongs to the system as well.
struct SystemDirectory
{
    std::u16string path;
    bool within; // everything below it is the system's too
};
std::vector<SystemDirectory> systemDirectories();

// The user's profile directory as the environment names it (USERPROFILE on Windows, HOME
// elsewhere), so that a profile moved by the environment is the one used; empty when unset.
std::u16string userProfileDirectory();

} // namespace platform
