/*
 * The lock moves with its handle: std::exchange leaves -1 in the source, whose destructor then has
 * nothing to release.
 */
#include "filelock.h"

#include <utility>

namespace platform {

FileLock::~FileLock()
{
    release();
}

FileLock::FileLock(FileLock &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
{
}

FileLock &FileLock::operator=(FileLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

} // namespace platform
