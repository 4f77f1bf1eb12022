#pragma once

#include "platform/files.h"

#include <cstddef>
#include <cstdint>

namespace archive {

// Every path of the layer fits 260 UTF-16 units, the terminating zero included.
constexpr std::size_t kPathUnits = 260;

struct ArchiveEntry
{
    std::int32_t index = 0; // position in the central directory; the count for -1
    char16_t name[kPathUnits] = {}; // cleaned entry name, zero-terminated
    std::uint32_t attributes = 0; // Windows attribute bits
    platform::FileTime accessTime = 0;
    platform::FileTime creationTime = 0;
    platform::FileTime modificationTime = 0;
    std::int32_t compressedSize = 0;
    std::int32_t uncompressedSize = 0;
};

} // namespace archive
