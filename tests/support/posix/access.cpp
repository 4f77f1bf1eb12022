#include "tests/support/access.h"

#include "platform/textcodec.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace fileaccess {

std::string storedAccess(const std::u16string &path)
{
    struct stat info
    {
    };
    if (lstat(platform::toUtf8(path).c_str(), &info) != 0)
        return "missing";
    char text[64];
    std::snprintf(text, sizeof text, "%s %04o, %s", S_ISDIR(info.st_mode) ? "directory" : "file",
                  static_cast<unsigned>(info.st_mode & 07777),
                  info.st_uid == geteuid() ? "ours" : "another user's");
    return text;
}

std::string machineDirectoryAccess()
{
    return "directory 0755, ours";
}

bool systemKeepsAccess()
{
    return true;
}

std::string canonicalAccess(const std::u16string &sddl)
{
    return platform::toUtf8(sddl);
}

bool othersMayWrite(const std::u16string &path)
{
    struct stat info
    {
    };
    return lstat(platform::toUtf8(path).c_str(), &info) != 0 || (info.st_mode & 022) != 0;
}

bool letEveryoneWrite(const std::u16string &path)
{
    struct stat info
    {
    };
    const std::string local = platform::toUtf8(path);
    return lstat(local.c_str(), &info) == 0
        && chmod(local.c_str(), S_ISDIR(info.st_mode) ? 0777 : 0666) == 0;
}

bool giveToAnotherUser(const std::u16string &path)
{
    // nobody, which only root may hand a file to.
    const uid_t nobody = 65534;
    return geteuid() != nobody && lchown(platform::toUtf8(path).c_str(), nobody, nobody) == 0;
}

} // namespace fileaccess
