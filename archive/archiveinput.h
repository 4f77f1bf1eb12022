#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {
class File;
}

namespace archive {

// Reads the archive through one large buffer, so that the local headers and data of entries
// that follow each other cost one system read per buffer rather than several per entry. Reads
// go to an offset, so inputs on other threads may share the file.
class ArchiveInput
{
public:
    explicit ArchiveInput(platform::File &file);

    // Exactly size bytes from offset on; false when the file ends first or cannot be read.
    bool read(std::uint64_t offset, void *out, std::size_t size);
    // The bytes at hand from offset on, at most a buffer's worth: 0 at the end of the file,
    // -1 when it cannot be read. The data stay valid until the next call.
    long long peek(std::uint64_t offset, const std::uint8_t *&data);

private:
    platform::File &m_file;
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint64_t m_start = 0;
    std::size_t m_size = 0;
};

} // namespace archive
