#pragma once

#include <string>

namespace platform::win32 {

// A folder made new below base for the removal's cleaner, a copy of the setup that runs
// elevated: only SYSTEM and the administrators may write it (a protected DACL), so that no
// standard user can put a DLL or another program beside the cleaner. A name already taken, by a
// file, a folder or a junction that anyone planted, is passed over and left as it is; what is
// returned is always a folder this call made. Empty, with why, when none can be made.
std::u16string makeCleanerFolder(const std::u16string &base, unsigned long processId,
                                 std::u16string &why);

} // namespace platform::win32
