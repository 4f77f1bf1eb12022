#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A lock that lives exactly as long as the process holding it: the system lets go of it however
// the process ends, so a lock file is stale when it can be held, whatever it holds (a kill right
// after its creation leaves it empty). Files of this kind are created if missing and are never
// opened through a link.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock &&other) noexcept;
    FileLock &operator=(FileLock &&other) noexcept;
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Never waits: not held when another process holds it, or when the file cannot be opened.
    static FileLock tryHold(const std::u16string &path);
    bool held() const { return m_handle != -1; }

private:
    void release();

    std::intptr_t m_handle = -1;
};

} // namespace platform
