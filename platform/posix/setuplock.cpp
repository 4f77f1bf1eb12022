/*
 * Takes and releases the setup lock as an flock on a file in the hive directory. The lock lives as
 * long as the descriptor, and the file itself stays behind after release.
 */
#include "../setuplock.h"
#include "../systemerror.h"
#include "hivestore.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SetupLock SetupLock::acquire()
{
    SetupLock lock;
    const std::string directory = posix::HiveStore::directory();
    if (!posix::HiveStore::makeDirectory(directory)) {
        lock.m_failure = lastErrorText();
        return lock;
    }
    const std::string path = directory + "/brixelle-setup.lock";
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        lock.m_failure = lastErrorText();
        return lock;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it. Only EWOULDBLOCK means that another
        // holder exists; other errors are reported as Failed.
        const bool busy = errno == EWOULDBLOCK;
        lock.m_failure = lastErrorText();
        close(fd);
        lock.m_state = busy ? State::Busy : State::Failed;
        return lock;
    }
    lock.m_handle = fd;
    lock.m_state = State::Held;
    return lock;
}

void SetupLock::release()
{
    if (m_handle >= 0)
        close(static_cast<int>(m_handle)); // lets go of the lock
    m_handle = -1;
}

} // namespace platform
