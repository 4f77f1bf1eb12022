#pragma once

#include <cstddef>
#include <cstdint>

namespace archive {

// Whether a raw deflate stream keeps the rules that zlib's raw inflate enforces and libdeflate
// does not: at most 286 length and 30 distance codes in a block's header, code lengths that end
// where the header says, complete codes (but for the one-symbol codes zlib allows) that include
// the end of block, and only symbols that have a code and a meaning (no 286 or 287, no distance
// 30 or 31). Meant for a stream libdeflate decoded whole: how far back a match reaches and where
// the stream ends are its checks too, so they are not made here again.
bool keepsZlibRules(const std::uint8_t *stream, std::size_t size);

} // namespace archive
