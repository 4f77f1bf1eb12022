/*
 * Keeps each registry root as a text file and changes it by reading, modifying and replacing the
 * whole. load() and problem() read without the lock; update() makes the directory, takes the lock
 * and only then reads, so that the change builds on the latest content. The new text goes to a
 * second file, which is flushed and renamed over the old one. Error texts come from errno, so they
 * have to be fetched before another system call overwrites it. Paths are worked out from the
 * environment on each call.
 */
#include "hivestore.h"

#include "../systemerror.h"
#include "../textcodec.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform::posix {

namespace {

// The machine has one hive; each user has their own, named by BRIXELLE_REGISTRY_USER when
// more than one user is staged (SYSTEM among them).
std::string fileName(RegistryRoot root)
{
    if (root == RegistryRoot::LocalMachine)
        return "HKEY_LOCAL_MACHINE.reg";
    const std::string user = HiveStore::userName();
    return user.empty() ? "HKEY_CURRENT_USER.reg" : "HKEY_CURRENT_USER." + user + ".reg";
}

} // namespace

bool HiveStore::makeDirectory(const std::string &path)
{
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // For /a/b the first pass finds the slash at 2 and makes /a; the second finds none and
        // makes the whole path. Searching from 1 skips the leading slash.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty())
            continue;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info
    {
    };
    // EEXIST is also what a plain file of that name gives, so only this check tells whether a
    // directory is there.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

namespace {

bool readWhole(const std::string &path, std::string &bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing file succeeds with no bytes, which parse() turns into an empty hive.
    if (fd < 0)
        return errno == ENOENT;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return got == 0;
}

bool writeWhole(int fd, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        // A short write goes round the loop again for the rest, but a result of zero fails, as it
        // could repeat forever.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Waits a few seconds at most: a lock that another process holds longer fails the operation
// rather than freezing the window. The wait itself is the kernel's, in a helper thread, so that
// waiters take their turns as with a plain blocking lock; a waiter given up on closes its file
// (and so lets go of the lock) whenever the lock comes.
class LockFile
{
public:
    explicit LockFile(const std::string &path)
        : m_fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        if (m_fd < 0) {
            m_failure = lastErrorText();
            return;
        }
        // Shared by both threads and freed by whichever finishes last, since the constructor may
        // return while the helper still waits. The mutex guards its fields.
        struct Wait
        {
            std::mutex mutex;
            std::condition_variable ended;
            bool done = false;
            bool locked = false;
            bool abandoned = false;
            int error = 0;
        };
        const auto wait = std::make_shared<Wait>();
        try {
            std::thread([wait, fd = m_fd] {
                // The lock belongs to the open file, not to the thread, so the helper can take it
                // for the constructor. errno is per thread and has to be carried over.
                const bool locked = flock(fd, LOCK_EX) == 0;
                const int error = errno;
                const std::lock_guard<std::mutex> guard(wait->mutex);
                wait->done = true;
                wait->locked = locked;
                wait->error = error;
                if (wait->abandoned)
                    close(fd);
                wait->ended.notify_all();
            }).detach();
        } catch (const std::system_error &) {
            // No thread to be had (a process limit): the same wait, polled.
            lockByPolling();
            return;
        }
        std::unique_lock<std::mutex> guard(wait->mutex);
        if (!wait->ended.wait_for(guard, kLockWait, [&wait] { return wait->done; })) {
            // Set under the mutex, so that just one side closes the descriptor: either the helper
            // finds abandoned set and closes it, or it had set done before and this branch is not
            // reached. Clearing m_fd keeps the destructor away from it.
            wait->abandoned = true;
            m_fd = -1;
            m_failure = kHeldElsewhere;
            return;
        }
        if (!wait->locked) {
            errno = wait->error;
            m_failure = lastErrorText();
            close(m_fd);
            m_fd = -1;
        }
    }
    ~LockFile()
    {
        if (m_fd >= 0)
            close(m_fd); // releases the lock
    }
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;
    bool held() const { return m_fd >= 0; }
    // Why it is not held.
    const std::u16string &failure() const { return m_failure; }

private:
    void lockByPolling()
    {
        const auto until = std::chrono::steady_clock::now() + kLockWait;
        while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            // Only a lock held elsewhere is worth another try; other errors end the wait at once.
            if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() > until) {
                m_failure = errno == EWOULDBLOCK ? kHeldElsewhere : lastErrorText();
                close(m_fd);
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    static constexpr std::chrono::seconds kLockWait {5};
    static constexpr const char16_t *kHeldElsewhere =
        u"another program has held the registry for more than five seconds";
    int m_fd;
    std::u16string m_failure;
};

} // namespace

std::string HiveStore::userName()
{
    const char *user = std::getenv("BRIXELLE_REGISTRY_USER");
    // Without a slash or a leading dot the name stays one part of the file name. A rejected name
    // falls back to the default user's hive.
    if (!user || !*user || *user == '.')
        return {};
    for (const char *c = user; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '-' && *c != '_' && *c != '.')
            return {};
    }
    return user;
}

std::string HiveStore::directory()
{
    // Used as it is, without the subdirectory that is added below. A variable set to nothing
    // counts as unset.
    if (const char *dir = std::getenv("BRIXELLE_REGISTRY_DIR"); dir && *dir)
        return dir;
    std::string base;
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        base = config;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = "/tmp";
    return base + "/brixelle-setup/registry";
}

std::u16string HiveStore::rootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

std::u16string HiveStore::problem(RegistryRoot root)
{
    const std::string path = directory() + "/" + fileName(root);
    std::string bytes;
    if (!readWhole(path, bytes))
        return rootName(root) + u" (" + fromUtf8(path) + u"): " + lastErrorText();
    if (!Hive::isReadable(bytes))
        return rootName(root) + u" (" + fromUtf8(path) + u"): not a registry export";
    return {};
}

Hive HiveStore::load(RegistryRoot root)
{
    // Works without the lock because update() swaps in a finished file: an open file is either the
    // old version or the new one, not a mixture.
    std::string bytes;
    readWhole(directory() + "/" + fileName(root), bytes);
    return Hive::parse(bytes, rootName(root));
}

bool HiveStore::update(RegistryRoot root, const std::function<bool(Hive &)> &change,
                       std::u16string &why)
{
    const auto fail = [&why](const std::u16string &reason) {
        why = reason;
        return false;
    };
    const std::string dir = directory();
    if (!makeDirectory(dir))
        return fail(lastErrorText());
    const std::string path = dir + "/" + fileName(root);
    // A separate file, because rename() replaces the hive file, and a lock on the old one would
    // not hold back a process that opens the new one. It is held until return, and so past the
    // rename.
    LockFile lock(path + ".lock");
    if (!lock.held())
        return fail(lock.failure());

    std::string bytes;
    if (!readWhole(path, bytes))
        return fail(lastErrorText());
    // Parsing would drop the lines it does not understand, and writing back would then erase them
    // from the file.
    if (!Hive::isReadable(bytes))
        return fail(rootName(root) + u" is no registry export, and is left as it is");
    Hive hive = Hive::parse(bytes, rootName(root));
    // A change that declines still counts as success, so a caller that needs the outcome must
    // record it inside change.
    if (!change(hive))
        return true;

    // A leftover of a crashed write is replaced; anything else in its place (a link planted to
    // make this write land elsewhere) is refused.
    const std::string temporary = path + ".new";
    struct stat leftover
    {
    };
    if (lstat(temporary.c_str(), &leftover) == 0) {
        if (!S_ISREG(leftover.st_mode))
            return fail(fromUtf8(temporary) + u" is not a file, and is left as it is");
        if (unlink(temporary.c_str()) != 0)
            return fail(lastErrorText());
    }
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(lastErrorText());
    // Flushed before the rename, so that a crash does not leave the hive's name on data that never
    // reached the disk.
    const bool written = writeWhole(fd, hive.serialize(rootName(root))) && fsync(fd) == 0;
    // Fetched before close(), which may change errno.
    const std::u16string writeFailure = written ? std::u16string() : lastErrorText();
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        why = written ? lastErrorText() : writeFailure;
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform::posix
