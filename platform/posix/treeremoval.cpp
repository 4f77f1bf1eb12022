#include "../files.h"
#include "../textcodec.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Collects all names before the caller removes anything, so removals cannot disturb the listing. A
// directory that cannot be listed yields no names.
std::vector<std::string> entriesOf(int directory)
{
    std::vector<std::string> names;
    // closedir also closes the descriptor under the listing; the duplicate is spent on that, and
    // the caller's descriptor stays open for openat and unlinkat.
    const int listing = dup(directory);
    if (listing < 0)
        return names;
    DIR *dir = fdopendir(listing);
    if (!dir) {
        close(listing);
        return names;
    }
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    return names;
}

// Every entry is named relative to the directory's own descriptor, so a directory swapped for
// a link after it was opened is never walked into.
int removeEntry(int directory, const std::string &path, const std::string &name,
                const RemovalReport &each);

int removeChildren(int directory, const std::string &path, const RemovalReport &each,
                   const std::string &removedLast)
{
    int stayed = 0;
    bool lastPresent = false;
    for (const std::string &name : entriesOf(directory)) {
        // Held back until its siblings have been tried, so it is still there if the run is cut
        // short.
        if (name == removedLast)
            lastPresent = true;
        else
            stayed += removeEntry(directory, path, name, each);
    }
    if (lastPresent)
        stayed += removeEntry(directory, path, removedLast, each);
    return stayed;
}

int removeEntry(int directory, const std::string &path, const std::string &name,
                const RemovalReport &each)
{
    const std::string full = path + "/" + name;
    struct stat info
    {
    };
    if (fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return 0; // gone meanwhile
    int stayed = 0;
    bool removed = false;
    if (S_ISDIR(info.st_mode)) {
        const int child =
            openat(directory, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            // Nothing is held back at this depth: removedLast applies to direct children of the
            // top alone.
            stayed += removeChildren(child, full, each, {});
            close(child);
        }
        // Tried even when the directory could not be opened: an empty one can still go, and one
        // with contents fails here and is counted.
        removed = unlinkat(directory, name.c_str(), AT_REMOVEDIR) == 0;
    } else {
        // Windows keeps a read-only file whoever asks; root would not be stopped otherwise.
        const bool readOnly = S_ISREG(info.st_mode) && (info.st_mode & 0222) == 0;
        removed = !readOnly && unlinkat(directory, name.c_str(), 0) == 0;
    }
    if (each)
        each(fromUtf8(full), removed);
    // A directory holding one read-only file adds 2: 1 for the file and 1 for the directory, which
    // cannot go while it is not empty.
    return stayed + (removed ? 0 : 1);
}

} // namespace

namespace {

int removeTopOf(const std::u16string &path, const RemovalReport &each,
                const std::u16string &removedLast, bool onlyOwn)
{
    std::string local = toUtf8(path);
    for (char &c : local) {
        if (c == '\\')
            c = '/';
    }
    while (local.size() > 1 && local.back() == '/')
        local.pop_back();
    const std::size_t slash = local.rfind('/');
    if (local.empty() || local.find('\0') != std::string::npos || slash == std::string::npos)
        return 1;
    const std::string parentPath = slash == 0 ? "/" : local.substr(0, slash);
    const int parent = open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return errno == ENOENT ? 0 : 1;
    const std::string name = local.substr(slash + 1);
    int stayed = 0;
    struct stat info
    {
    };
    if (fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        int top = -1;
        if (S_ISDIR(info.st_mode))
            top = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // Whose it is comes from the directory opened, not from the name, which may have been
        // swapped since.
        struct stat opened
        {
        };
        const bool own = S_ISDIR(info.st_mode)
            ? top >= 0 && fstat(top, &opened) == 0 && opened.st_uid == geteuid()
            : info.st_uid == geteuid();
        if (onlyOwn && !own) {
            if (each)
                each(fromUtf8(local), false);
            stayed = 1;
        } else {
            if (top >= 0)
                stayed += removeChildren(top, local, each, toUtf8(removedLast));
            // The top itself, whatever it is: a link goes as itself.
            const bool removed = S_ISDIR(info.st_mode)
                ? unlinkat(parent, name.c_str(), AT_REMOVEDIR) == 0
                : unlinkat(parent, name.c_str(), 0) == 0;
            if (each)
                each(fromUtf8(local), removed);
            stayed += removed ? 0 : 1;
        }
        if (top >= 0)
            close(top);
    }
    close(parent);
    return stayed;
}

} // namespace

int removeTree(const std::u16string &path, const RemovalReport &each,
               const std::u16string &removedLast)
{
    return removeTopOf(path, each, removedLast, false);
}

int removeOwnTree(const std::u16string &path, const RemovalReport &each)
{
    return removeTopOf(path, each, {}, true);
}

} // namespace platform
