#pragma once

#include <string>

// Links as each system lets an ordinary user make them: symbolic links on POSIX; on Windows a
// junction to a directory, and a symbolic link to a file (which needs developer mode). Paths
// are UTF-8; targets are absolute.
namespace links {

// False when this system or its file system makes no such link (Wine makes neither).
bool makeLink(const std::string &link, const std::string &target, bool toDirectory);
bool isLink(const std::string &path);
// A second name of an existing file (a hard link), which every system here makes.
bool makeSecondName(const std::string &name, const std::string &existing);
// Removes the link itself, never what it points at.
bool removeLink(const std::string &path);

} // namespace links
