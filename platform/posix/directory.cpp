#include "../directory.h"
#include "../textcodec.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// One path component: no separator of either kind, no embedded zero.
bool componentName(const std::u16string &name, std::string &out)
{
    if (name.empty() || name.find_first_of(u"/\\") != std::u16string::npos
        || name.find(u'\0') != std::u16string::npos)
        return false;
    out = toUtf8(name);
    return true;
}

} // namespace

void Directory::close()
{
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

Directory Directory::open(const std::u16string &path)
{
    Directory directory;
    if (path.empty() || path.find(u'\0') != std::u16string::npos)
        return directory;
    std::string local = toUtf8(path);
    for (char &c : local) {
        if (c == '\\')
            c = '/';
    }
    directory.m_handle = ::open(local.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return directory;
}

bool Directory::isOpen() const
{
    return m_handle >= 0;
}

bool Directory::ownerIsTrusted() const
{
    struct stat info
    {
    };
    return isOpen() && fstat(static_cast<int>(m_handle), &info) == 0 && info.st_uid == geteuid();
}

Directory Directory::child(const std::u16string &name, bool createMissing) const
{
    Directory opened;
    std::string local;
    if (!isOpen() || !componentName(name, local) || local == "..")
        return opened;
    const int parent = static_cast<int>(m_handle);
    if (createMissing)
        mkdirat(parent, local.c_str(), 0777); // an existing one is opened below
    opened.m_handle =
        openat(parent, local.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return opened;
}

File Directory::createFile(const std::u16string &name, std::uint32_t attributes,
                           std::u16string &writtenAs) const
{
    File file;
    std::string local;
    if (!isOpen() || !componentName(name, local) || local == "." || local == "..")
        return file;
    const int parent = static_cast<int>(m_handle);
    writtenAs = name;
    struct stat existing
    {
    };
    if (fstatat(parent, local.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        // Windows refuses to replace a read-only file whoever asks; root would not be stopped
        // by the permissions alone.
        if (S_ISDIR(existing.st_mode) || S_ISLNK(existing.st_mode)
            || (existing.st_mode & 0222) == 0)
            return file;
        writtenAs = replacementName(name);
        local = toUtf8(writtenAs);
        // A leftover of a run cut short goes; anything else in its place stays and is refused.
        if (fstatat(parent, local.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0
            && (!S_ISREG(existing.st_mode) || unlinkat(parent, local.c_str(), 0) != 0))
            return file;
    }
    // O_EXCL never follows a link, even one planted after the check above.
    const mode_t mode = (attributes & AttributeReadOnly) ? 0444 : 0666;
    file.m_handle =
        openat(parent, local.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    return file;
}

bool Directory::commitFile(const std::u16string &writtenAs, const std::u16string &name,
                           ReplacedFileReaper *reaper) const
{
    if (writtenAs == name)
        return true;
    std::string from;
    std::string to;
    if (!isOpen() || !componentName(writtenAs, from) || !componentName(name, to))
        return false;
    const int parent = static_cast<int>(m_handle);
    // Held open, the replaced file is freed when the reaper closes it, not here.
    const int old = reaper ? openat(parent, to.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (renameat(parent, from.c_str(), parent, to.c_str()) != 0) {
        if (old >= 0)
            ::close(old);
        return false;
    }
    if (old >= 0)
        reaper->take(old);
    return true;
}

void Directory::discardFile(const std::u16string &writtenAs) const
{
    std::string local;
    if (isOpen() && componentName(writtenAs, local))
        unlinkat(static_cast<int>(m_handle), local.c_str(), 0);
}

} // namespace platform
