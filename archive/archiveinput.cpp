/*
 * Serves reads at any offset from a window of the file held in memory. A peek inside the window
 * costs no system call; one outside it refills the buffer from that very offset, and read repeats
 * peeks until its range is complete.
 */
#include "archiveinput.h"

#include "platform/files.h"

#include <algorithm>
#include <cstring>

namespace archive {

namespace {
constexpr std::size_t kBufferBytes = 512 * 1024;
}

ArchiveInput::ArchiveInput(platform::File &file)
    : m_file(file)
{
}

long long ArchiveInput::peek(std::uint64_t offset, const std::uint8_t *&data)
{
    if (offset < m_start || offset >= m_start + m_size) {
        if (!m_buffer)
            m_buffer.reset(new std::uint8_t[kBufferBytes]);
        // Emptied before the read, so that a failure leaves no window over bytes that may be
        // overwritten.
        m_size = 0;
        const long long got = m_file.readAt(offset, m_buffer.get(), kBufferBytes);
        if (got <= 0)
            return got;
        m_start = offset;
        m_size = static_cast<std::size_t>(got);
    }
    data = m_buffer.get() + (offset - m_start);
    // With 524288 bytes held from 0, offset 524000 leaves 288.
    return static_cast<long long>(m_start + m_size - offset);
}

bool ArchiveInput::read(std::uint64_t offset, void *out, std::size_t size)
{
    auto *target = static_cast<std::uint8_t *>(out);
    while (size > 0) {
        const std::uint8_t *data = nullptr;
        const long long got = peek(offset, data);
        if (got <= 0)
            return false;
        const std::size_t take = std::min(size, static_cast<std::size_t>(got));
        std::memcpy(target, data, take);
        target += take;
        offset += take;
        size -= take;
    }
    return true;
}

} // namespace archive
