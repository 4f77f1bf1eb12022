#pragma once

namespace platform {

// Whether the system takes a backslash as a path separator. Where it does, paths are built
// exactly as Windows users see them (mixed separators included); elsewhere a backslash in a
// path the program builds is turned into a slash.
bool backslashIsSeparator();

} // namespace platform

#include <string>

namespace platform {

// The directory for downloads inside the system's temporary directory: that directory itself
// where it belongs to the user alone (Windows), a private sub-directory of it elsewhere. Empty
// when no such directory can be had safely (for example one that another user planted).
std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory);

} // namespace platform
