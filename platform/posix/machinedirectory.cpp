#include "../machinedirectory.h"

#include "../systemerror.h"
#include "../textcodec.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
constexpr mode_t kMachineMode = 0755;

std::string localPath(const std::u16string &path)
{
    std::string local = toUtf8(path);
    for (char &c : local) {
        if (c == '\\')
            c = '/';
    }
    while (local.size() > 1 && local.back() == '/')
        local.pop_back();
    return local;
}

// The parents as any directory is made; only the last one is the machine's.
bool makeParents(const std::string &path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}
} // namespace

bool prepareMachineDirectory(const std::u16string &path, std::u16string &why)
{
    const std::string local = localPath(path);
    if (local.empty() || path.find(u'\0') != std::u16string::npos) {
        why = u"it is not a path";
        return false;
    }
    if (!makeParents(local) || (mkdir(local.c_str(), kMachineMode) != 0 && errno != EEXIST)) {
        why = lastErrorText();
        return false;
    }
    // Looked at and changed through one handle, so that what is checked is what is changed.
    const int fd = open(local.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = errno == ELOOP   ? u"it is a link, which is never followed"
            : errno == ENOTDIR ? u"it is not a directory"
                               : lastErrorText();
        return false;
    }
    struct stat info
    {
    };
    bool ready = false;
    if (fstat(fd, &info) != 0)
        why = lastErrorText();
    else if (info.st_uid != geteuid() && info.st_uid != 0)
        why = u"it belongs to another user";
    else if ((info.st_mode & 07777) != kMachineMode && fchmod(fd, kMachineMode) != 0)
        why = lastErrorText();
    else
        ready = true;
    close(fd);
    return ready;
}

std::u16string machineDirectorySecurity()
{
    return {};
}

} // namespace platform
