#include "../processes.h"
#include "../textcodec.h"

#include <cctype>
#include <dirent.h>
#include <fstream>

namespace platform {

bool isProcessRunning(const std::u16string &executableName)
{
    // The kernel keeps the first 15 bytes of a process's executable name; Wine sets it to the
    // Windows executable's name, so a Windows program run under Wine is seen too.
    const std::string wanted = toUtf8(executableName);
    DIR *proc = opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (const dirent *entry = readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0])))
            continue;
        std::ifstream comm(std::string("/proc/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == wanted) {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

} // namespace platform
