#include "hivestore.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::posix {

namespace {

std::string fileName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE.reg" : "HKEY_CURRENT_USER.reg";
}

bool makeDirectories(const std::string &path)
{
    std::string partial;
    std::size_t pos = 0;
    while (pos != std::string::npos) {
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
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool readWhole(const std::string &path, std::string &bytes)
{
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Waits a few seconds at most: a lock that another process holds longer fails the operation
// rather than freezing the window.
class LockFile
{
public:
    explicit LockFile(const std::string &path)
        : m_fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600))
    {
        constexpr int kAttempts = 60;
        constexpr useconds_t kPause = 50000;
        bool locked = false;
        for (int attempt = 0; m_fd >= 0 && !locked && attempt < kAttempts; ++attempt) {
            locked = flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            if (!locked && errno != EWOULDBLOCK && errno != EINTR)
                break;
            if (!locked)
                usleep(kPause);
        }
        if (m_fd >= 0 && !locked) {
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

private:
    int m_fd;
};

} // namespace

std::string HiveStore::directory()
{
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

Hive HiveStore::load(RegistryRoot root)
{
    std::string bytes;
    readWhole(directory() + "/" + fileName(root), bytes);
    return Hive::parse(bytes, rootName(root));
}

bool HiveStore::update(RegistryRoot root, const std::function<bool(Hive &)> &change)
{
    const std::string dir = directory();
    if (!makeDirectories(dir))
        return false;
    const std::string path = dir + "/" + fileName(root);
    LockFile lock(path + ".lock");
    if (!lock.held())
        return false;

    std::string bytes;
    if (!readWhole(path, bytes) || !Hive::isReadable(bytes))
        return false;
    Hive hive = Hive::parse(bytes, rootName(root));
    if (!change(hive))
        return true;

    // A leftover of a crashed write is replaced; anything else in its place (a link planted to
    // make this write land elsewhere) is refused.
    const std::string temporary = path + ".new";
    struct stat leftover
    {
    };
    if (lstat(temporary.c_str(), &leftover) == 0
        && (!S_ISREG(leftover.st_mode) || unlink(temporary.c_str()) != 0))
        return false;
    const int fd =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = writeWhole(fd, hive.serialize(rootName(root))) && fsync(fd) == 0;
    close(fd);
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace platform::posix
