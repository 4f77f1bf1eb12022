#pragma once

#include <cstdint>

namespace archive {

enum class ArchiveResult : std::uint32_t {
    Ok = 0,
    NoFile = 0x200, // an output file cannot be created (or its path does not fit)
    WriteFailed = 0x400, // writing to an output file failed
    Corrupt = 0x700, // local header and central record disagree, or unknown method
    ReadFailed = 0x800, // the archive cannot be repositioned or read
    PasswordMismatch = 0x1000, // encrypted with a password other than the empty one
    BadIndex = 0x10000, // the index is out of range
    InflateFailed = 0x05000000, // the entry's data cannot be read or decompressed, or ends early
};

} // namespace archive
