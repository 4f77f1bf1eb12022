#pragma once

#include <string>

namespace platform {

// A directory that every user of the machine reads and runs from and only administrators and the
// system write, as a library shared by all users must be: made so when missing (its parents as
// they come), an existing one of ours brought to that. Refused, with why set, when it is a link or
// other reparse point, not a directory, or (elsewhere than on Windows) another user's. On Windows
// its DACL is protected from the parent's; elsewhere its mode is 0755.
bool prepareMachineDirectory(const std::u16string &path, std::u16string &why);
// The owner and DACL that such a directory is given, in SDDL; empty where the system keeps none.
std::u16string machineDirectorySecurity();

} // namespace platform
