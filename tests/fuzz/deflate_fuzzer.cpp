// Takes arbitrary bytes as a raw deflate stream. Where libdeflate decodes it whole, the archive
// layer's check of zlib's rules must pass it exactly when zlib's raw inflate reads it to its end
// with the same bytes: a stream it passes that zlib refuses would be reported whole, and one it
// refuses that zlib reads costs a second inflation.
#include "archive/deflaterules.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMostOut = 1 << 20;

// True when zlib's raw inflate reaches the stream's end and gives exactly `expected`.
bool zlibReads(const std::uint8_t *data, std::size_t size,
               const std::vector<std::uint8_t> &expected)
{
    z_stream inflater {};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        std::abort();
    std::vector<std::uint8_t> out(expected.size() + 1);
    inflater.next_in = const_cast<Bytef *>(data);
    inflater.avail_in = static_cast<uInt>(size);
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&inflater, Z_FINISH);
    const std::size_t produced = out.size() - inflater.avail_out;
    inflateEnd(&inflater);
    return status == Z_STREAM_END && produced == expected.size()
        && std::memcmp(out.data(), expected.data(), produced) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    static std::vector<std::uint8_t> out(kMostOut);
    std::size_t produced = 0;
    if (libdeflate_deflate_decompress_ex(decompressor, data, size, out.data(), out.size(), nullptr,
                                         &produced)
        != LIBDEFLATE_SUCCESS)
        return 0;
    const std::vector<std::uint8_t> decoded(out.begin(), out.begin() + produced);
    const bool kept = archive::keepsZlibRules(data, size);
    const bool read = zlibReads(data, size, decoded);
    if (kept != read) {
        std::fprintf(stderr, "libdeflate decodes %zu bytes; the check says %s, zlib %s\n", produced,
                     kept ? "kept" : "broken", read ? "reads the same" : "does not");
        std::abort();
    }
    return 0;
}
