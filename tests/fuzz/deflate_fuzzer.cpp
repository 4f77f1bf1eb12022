// Takes arbitrary bytes as a raw deflate stream: libdeflate, as the program builds it, must
// decode it exactly when zlib's raw inflate reads it to its end, and to the same bytes. A stream
// it decodes that zlib refuses would be reported whole, and one it refuses that zlib reads costs
// a second inflation.
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kMostOut = 1 << 20;

enum class ZlibVerdict { Reads, Refuses, TooLong };

ZlibVerdict zlibInflate(const std::uint8_t *data, std::size_t size, std::vector<std::uint8_t> &out,
                        std::size_t &produced)
{
    z_stream inflater {};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        std::abort();
    inflater.next_in = const_cast<Bytef *>(data);
    inflater.avail_in = static_cast<uInt>(size);
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    const int status = inflate(&inflater, Z_FINISH);
    produced = out.size() - inflater.avail_out;
    const bool full = inflater.avail_out == 0;
    inflateEnd(&inflater);
    if (status == Z_STREAM_END)
        return ZlibVerdict::Reads;
    // Whether the rest would be read is not known.
    return full && status != Z_DATA_ERROR ? ZlibVerdict::TooLong : ZlibVerdict::Refuses;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static libdeflate_decompressor *decompressor = libdeflate_alloc_decompressor();
    static std::vector<std::uint8_t> decoded(kMostOut);
    static std::vector<std::uint8_t> inflated(kMostOut);
    std::size_t inflatedSize = 0;
    const ZlibVerdict zlib = zlibInflate(data, size, inflated, inflatedSize);
    if (zlib == ZlibVerdict::TooLong)
        return 0;
    std::size_t decodedSize = 0;
    const bool decodes = libdeflate_deflate_decompress_ex(decompressor, data, size, decoded.data(),
                                                          decoded.size(), nullptr, &decodedSize)
        == LIBDEFLATE_SUCCESS;
    const bool reads = zlib == ZlibVerdict::Reads;
    if (decodes != reads
        || (decodes
            && (decodedSize != inflatedSize
                || std::memcmp(decoded.data(), inflated.data(), decodedSize) != 0))) {
        std::fprintf(stderr, "libdeflate %s (%zu bytes), zlib %s (%zu bytes)\n",
                     decodes ? "decodes" : "refuses", decodedSize, reads ? "reads" : "refuses",
                     inflatedSize);
        std::abort();
    }
    return 0;
}
