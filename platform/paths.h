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

// The directory for downloads inside the system's temporary directory: that directory itself
// where it belongs to the user alone (Windows), a private sub-directory of it elsewhere. Empty
// when no such directory can be had safely (for example one that another user planted).
std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory);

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
