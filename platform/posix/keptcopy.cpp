#include "../keptcopy.h"

#include "../textcodec.h"
#include "hivestore.h"

namespace platform {

std::u16string keptCopyDirectory()
{
    return fromUtf8(posix::HiveStore::directory() + "/Program Files/Vantorix/Brixelle Setup");
}

// A running program's file can be removed here: the folder goes at once.
bool removeKeptCopyOfRunningProgram(const std::u16string &, std::u16string &why)
{
    return removeKeptCopyFolder(why);
}

void leaveCleanerFolder() { }

} // namespace platform
