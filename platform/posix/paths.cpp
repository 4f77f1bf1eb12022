/*
 * Answers questions about path syntax and directories for POSIX, and prepares a per-user temporary
 * directory whose path is returned only after its type, owner and mode have been checked.
 */
#include "../paths.h"
#include "../textcodec.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool backslashIsSeparator()
{
    return false;
}

std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory)
{
    const std::string path =
        toUtf8(systemTemporaryDirectory) + "/brixelle-setup-" + std::to_string(getuid());
    // A directory that already exists is not an error, so a second run of the same user can go on;
    // the check below decides whether it is usable.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info
    {
    };
    // lstat looks at the name itself, so a symbolic link fails the directory test. Any permission
    // for group or others, as in mode 0750, also gives the empty result.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid()
        || (info.st_mode & 077) != 0)
        return {};
    return fromUtf8(path);
}

std::vector<SystemDirectory> systemDirectories()
{
    std::vector<SystemDirectory> directories;
    for (const char *path : {"/bin", "/boot", "/dev", "/etc", "/lib", "/lib32", "/lib64", "/libx32",
                             "/proc", "/sbin", "/sys", "/usr"})
        directories.push_back({fromUtf8(path), true});
    for (const char *path :
         {"/home", "/media", "/mnt", "/opt", "/root", "/run", "/srv", "/tmp", "/var", "/var/tmp"})
        directories.push_back({fromUtf8(path), false});
    return directories;
}

std::u16string userProfileDirectory()
{
    const char *home = getenv("HOME");
    return home ? fromUtf8(home) : std::u16string();
}

} // namespace platform
