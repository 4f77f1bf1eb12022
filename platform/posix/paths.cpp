#include "../paths.h"
#include "../systemerror.h"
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

std::u16string systemTemporaryDirectory()
{
    const char *variable = getenv("TMPDIR");
    std::string path = variable && *variable ? variable : "/tmp";
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return fromUtf8(path);
}

std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory,
                                         std::u16string &why)
{
    const std::string path =
        toUtf8(systemTemporaryDirectory) + "/brixelle-setup-" + std::to_string(getuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        why = fromUtf8(path) + u" cannot be made: " + lastErrorText();
        return {};
    }
    struct stat info
    {
    };
    if (lstat(path.c_str(), &info) != 0) {
        why = fromUtf8(path) + u" cannot be read: " + lastErrorText();
        return {};
    }
    const char16_t *found = nullptr;
    if (S_ISLNK(info.st_mode))
        found = u" is a link, which is never followed";
    else if (!S_ISDIR(info.st_mode))
        found = u" is not a directory";
    else if (info.st_uid != getuid())
        found = u" belongs to another user";
    else if ((info.st_mode & 077) != 0)
        found = u" may be opened by other users";
    if (found) {
        why = fromUtf8(path) + found;
        return {};
    }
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
