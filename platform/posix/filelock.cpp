/*
 * Holds the lock through flock() on an open descriptor, so closing that descriptor is what
 * releases it. The file itself stays.
 */
#include "../filelock.h"
#include "../textcodec.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock FileLock::tryHold(const std::u16string &path)
{
    FileLock lock;
    const int fd = open(toUtf8(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return lock;
    // LOCK_NB makes a lock held elsewhere fail at once instead of waiting.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return lock;
    }
    lock.m_handle = fd;
    return lock;
}

void FileLock::release()
{
    if (m_handle != -1)
        close(static_cast<int>(m_handle));
    m_handle = -1;
}

} // namespace platform
