/*
 * Keeps one owner for each open directory: a move takes the handle and leaves -1 behind, so the
 * source's destructor does not close what the target now holds.
 */
#include "directory.h"

namespace platform {

Directory::~Directory()
{
    close();
}

Directory::Directory(Directory &&other) noexcept
    : m_handle(other.m_handle)
    , m_path(std::move(other.m_path))
{
    other.m_handle = -1;
}

Directory &Directory::operator=(Directory &&other) noexcept
{
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_path = std::move(other.m_path);
        other.m_handle = -1;
    }
    return *this;
}

std::u16string Directory::replacementName(const std::u16string &name)
{
    return name + u".brixelle-new";
}

} // namespace platform
