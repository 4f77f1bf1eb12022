/*
 * A move hands the handle over and leaves -1 behind, so two File objects never close the same one.
 */
#include "files.h"

namespace platform {

File::~File()
{
    close();
}

File::File(File &&other) noexcept
    : m_handle(other.m_handle)
{
    other.m_handle = -1;
}

File &File::operator=(File &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        other.m_handle = -1;
    }
    return *this;
}

} // namespace platform
