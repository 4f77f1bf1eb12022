#pragma once

#include <cstdint>

// Fields of ZIP records, which are little-endian whatever the machine.
namespace archive {

inline std::uint16_t read16(const std::uint8_t *bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

inline std::uint32_t read32(const std::uint8_t *bytes)
{
    return static_cast<std::uint32_t>(read16(bytes))
        | static_cast<std::uint32_t>(read16(bytes + 2)) << 16;
}

inline std::uint64_t read64(const std::uint8_t *bytes)
{
    return static_cast<std::uint64_t>(read32(bytes))
        | static_cast<std::uint64_t>(read32(bytes + 4)) << 32;
}

} // namespace archive
