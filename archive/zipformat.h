#pragma once

#include <cstddef>
#include <cstdint>

// The fixed parts of a ZIP's central directory and its end records (APPNOTE 4.3.12 to 4.3.16),
// for the readers of the directory.
namespace archive::zipformat {
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::size_t kEndBytes = 22;
constexpr std::size_t kZip64EndBytes = 56;
constexpr std::size_t kZip64LocatorBytes = 20;
constexpr std::size_t kCentralBytes = 46;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFFu; // a size or offset kept in the zip64 field
constexpr std::uint16_t kSaturated16 = 0xFFFF;
} // namespace archive::zipformat
