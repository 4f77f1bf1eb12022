#include "entrystream.h"

#include "archiveinput.h"
#include "littleendian.h"
#include "zipcrypto.h"
#include "zipdirectory.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace archive {

namespace {
constexpr std::size_t kEncryptionHeaderBytes = 12;
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFFu;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kFlagEncrypted = 0x1;
constexpr std::uint16_t kFlagDataDescriptor = 0x8;
constexpr std::uint16_t kMethodDeflated = 8;

// The entry's stored bytes from the archive, decrypted where the entry is encrypted.
class EntryData
{
public:
    EntryData(ArchiveInput &input, std::vector<std::uint8_t> &scratch, std::uint64_t offset,
              std::uint64_t size)
        : m_input(input)
        , m_scratch(scratch)
        , m_offset(offset)
        , m_left(size)
    {
    }
    std::uint64_t left() const { return m_left; }
    // The next bytes: 0 when the entry's bytes are all read, -1 when the archive ends first.
    long long next(const std::uint8_t *&data)
    {
        if (m_left == 0)
            return 0;
        const long long got = m_input.peek(m_offset, data);
        if (got <= 0)
            return -1;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, got));
        m_offset += take;
        m_left -= take;
        if (m_cipher) {
            m_scratch.assign(data, data + take);
            m_cipher->decrypt(m_scratch.data(), take);
            data = m_scratch.data();
        }
        return static_cast<long long>(take);
    }
    // Reads and checks the 12-byte encryption header; the data that follow are decrypted.
    ArchiveResult startDecrypting(std::uint8_t check)
    {
        std::uint8_t header[kEncryptionHeaderBytes];
        if (m_left < sizeof header || !m_input.read(m_offset, header, sizeof header))
            return ArchiveResult::InflateFailed;
        m_offset += sizeof header;
        m_left -= sizeof header;
        m_cipher = std::make_unique<ZipCrypto>();
        m_cipher->decrypt(header, sizeof header);
        return header[kEncryptionHeaderBytes - 1] == check ? ArchiveResult::Ok
                                                           : ArchiveResult::PasswordMismatch;
    }

private:
    ArchiveInput &m_input;
    std::vector<std::uint8_t> &m_scratch;
    std::uint64_t m_offset;
    std::uint64_t m_left;
    std::unique_ptr<ZipCrypto> m_cipher;
};

// Hands blocks on, cut at the size the directory declares; bytes beyond it mark the entry too
// long.
class EntryOutput
{
public:
    EntryOutput(BlockSink &sink, std::uint64_t declared)
        : m_sink(sink)
        , m_remaining(declared)
    {
    }
    void put(std::uint8_t *block, std::size_t size)
    {
        if (size > m_remaining) {
            m_tooLong = true;
            size = static_cast<std::size_t>(m_remaining);
        }
        m_remaining -= size;
        m_sink.put(block, size);
    }
    bool tooLong() const { return m_tooLong; }
    bool complete() const { return m_remaining == 0; }

private:
    BlockSink &m_sink;
    std::uint64_t m_remaining;
    bool m_tooLong = false;
};

// Stands for "the entry is no longer wanted": its result goes nowhere.
constexpr ArchiveResult kAbandoned = ArchiveResult::ReadFailed;

ArchiveResult copyStored(EntryData &data, EntryOutput &output, BlockSink &sink)
{
    for (;;) {
        const std::uint8_t *bytes = nullptr;
        long long got = data.next(bytes);
        if (got < 0)
            return ArchiveResult::InflateFailed;
        if (got == 0)
            return ArchiveResult::Ok;
        while (got > 0) {
            std::uint8_t *block = sink.take();
            if (!block)
                return kAbandoned;
            const std::size_t size = std::min<std::size_t>(kBlockBytes, got);
            std::memcpy(block, bytes, size);
            output.put(block, size);
            if (output.tooLong())
                return ArchiveResult::InflateFailed;
            bytes += size;
            got -= static_cast<long long>(size);
        }
    }
}

ArchiveResult copyInflated(EntryData &data, EntryOutput &output, BlockSink &sink)
{
    // Some writers store an empty file as no data at all rather than as an empty stream.
    if (data.left() == 0)
        return ArchiveResult::Ok;
    z_stream inflater {};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        return ArchiveResult::InflateFailed;
    const std::unique_ptr<z_stream, int (*)(z_stream *)> ending(&inflater, inflateEnd);
    for (;;) {
        if (inflater.avail_in == 0 && data.left() > 0) {
            const std::uint8_t *bytes = nullptr;
            const long long got = data.next(bytes);
            if (got < 0)
                return ArchiveResult::InflateFailed;
            inflater.next_in = const_cast<Bytef *>(bytes);
            inflater.avail_in = static_cast<uInt>(got);
        }
        std::uint8_t *block = sink.take();
        if (!block)
            return kAbandoned;
        inflater.next_out = block;
        inflater.avail_out = kBlockBytes;
        const int status = inflate(&inflater, Z_NO_FLUSH);
        const std::size_t produced = kBlockBytes - inflater.avail_out;
        output.put(block, produced);
        if (output.tooLong())
            return ArchiveResult::InflateFailed;
        if (status == Z_STREAM_END)
            return ArchiveResult::Ok;
        const bool starved = inflater.avail_in == 0 && data.left() == 0;
        if (status == Z_BUF_ERROR || (status == Z_OK && starved && produced < kBlockBytes)) {
            // The input ran out before the stream's end: whole only if every byte came out.
            if (starved)
                return output.complete() ? ArchiveResult::Ok : ArchiveResult::InflateFailed;
            continue;
        }
        if (status != Z_OK)
            return ArchiveResult::InflateFailed;
    }
}

// An entry that comes out in one block is inflated whole by libdeflate, about twice as fast as
// zlib's streaming. Its stored bytes are gathered first; a fair deflate stream is never much
// longer than what it holds.
constexpr std::size_t kWholeInputBytes = kBlockBytes + kBlockBytes / 8;

bool inflatesWhole(const CentralRecord &record)
{
    return record.method == kMethodDeflated && record.uncompressedSize <= kBlockBytes
        && record.compressedSize > 0 && record.compressedSize <= kWholeInputBytes;
}

// Ok when the entry came out whole and as long as declared. Otherwise nothing was handed on and
// the caller streams the entry through zlib instead, which then decides how it came out (zlib
// is the lenient one, as with a stream whose end marker is missing); kAbandoned when the
// entry is no longer wanted.
ArchiveResult inflateWhole(EntryData &data, EntryBuffers &buffers, EntryOutput &output,
                           BlockSink &sink, std::uint64_t declared)
{
    std::vector<std::uint8_t> &gathered = buffers.gathered;
    const std::uint8_t *input = nullptr;
    long long got = data.next(input);
    if (got <= 0)
        return ArchiveResult::InflateFailed;
    std::size_t inputSize = static_cast<std::size_t>(got);
    if (data.left() > 0) {
        // The stored bytes straddle reads of the archive (or are decrypted piece by piece).
        gathered.assign(input, input + inputSize);
        while (data.left() > 0) {
            got = data.next(input);
            if (got <= 0)
                return ArchiveResult::InflateFailed;
            gathered.insert(gathered.end(), input, input + got);
        }
        input = gathered.data();
        inputSize = gathered.size();
    }
    if (!buffers.decompressor)
        buffers.decompressor.reset(libdeflate_alloc_decompressor());
    if (!buffers.decompressor)
        return ArchiveResult::InflateFailed;
    std::uint8_t *block = sink.take();
    if (!block)
        return kAbandoned;
    std::size_t produced = 0;
    const libdeflate_result result =
        libdeflate_deflate_decompress_ex(buffers.decompressor.get(), input, inputSize, block,
                                         static_cast<std::size_t>(declared), nullptr, &produced);
    // Our libdeflate refuses what zlib refuses (scripts/patches), so one it decodes is whole.
    if (result != LIBDEFLATE_SUCCESS || produced != declared) {
        sink.put(block, 0);
        return ArchiveResult::InflateFailed;
    }
    output.put(block, produced);
    return ArchiveResult::Ok;
}

} // namespace

void EntryBuffers::DecompressorEnd::operator()(libdeflate_decompressor *decompressor) const
{
    libdeflate_free_decompressor(decompressor);
}

ArchiveResult checkLocalHeader(ArchiveInput &input, const CentralRecord &record,
                               std::uint64_t dataLimit, std::vector<std::uint8_t> &extra,
                               std::uint64_t &dataOffset)
{
    std::uint8_t local[kLocalHeaderBytes];
    if (!input.read(record.localHeaderOffset, local, sizeof local))
        return ArchiveResult::ReadFailed;
    const std::uint16_t localFlags = read16(local + 6);
    const bool sizesDeferred = localFlags & kFlagDataDescriptor;
    const auto agrees = [sizesDeferred](std::uint32_t local, std::uint64_t central) {
        return sizesDeferred || local == kSaturated32 || local == central;
    };
    if (read32(local) != kLocalSignature || read16(local + 8) != record.method
        || (record.method != kMethodStored && record.method != kMethodDeflated)
        || (!sizesDeferred && read32(local + 14) != record.crc)
        || !agrees(read32(local + 18), record.compressedSize)
        || !agrees(read32(local + 22), record.uncompressedSize)
        || read16(local + 26) != record.storedName.size())
        return ArchiveResult::Corrupt;
    const std::uint64_t extraOffset =
        record.localHeaderOffset + kLocalHeaderBytes + read16(local + 26);
    extra.resize(read16(local + 28));
    if (!extra.empty() && !input.read(extraOffset, extra.data(), extra.size()))
        return ArchiveResult::ReadFailed;
    dataOffset = extraOffset + extra.size();
    if (dataOffset > dataLimit || record.compressedSize > dataLimit - dataOffset)
        return ArchiveResult::Corrupt;
    return ArchiveResult::Ok;
}

ArchiveResult streamEntry(ArchiveInput &input, EntryBuffers &buffers, const CentralRecord &record,
                          std::uint64_t dataOffset, BlockSink &sink)
{
    const auto begin = [&](EntryData &data) {
        if (!(record.flags & kFlagEncrypted))
            return ArchiveResult::Ok;
        const std::uint8_t check = (record.flags & kFlagDataDescriptor)
            ? static_cast<std::uint8_t>(record.dosTime >> 8)
            : static_cast<std::uint8_t>(record.crc >> 24);
        return data.startDecrypting(check);
    };
    EntryOutput output(sink, record.uncompressedSize);
    if (inflatesWhole(record)) {
        EntryData data(input, buffers.decrypted, dataOffset, record.compressedSize);
        if (const ArchiveResult started = begin(data); started != ArchiveResult::Ok)
            return started;
        const ArchiveResult whole =
            inflateWhole(data, buffers, output, sink, record.uncompressedSize);
        if (whole == ArchiveResult::Ok || whole == kAbandoned)
            return whole;
    }
    EntryData data(input, buffers.decrypted, dataOffset, record.compressedSize);
    if (const ArchiveResult started = begin(data); started != ArchiveResult::Ok)
        return started;
    const ArchiveResult copied = record.method == kMethodDeflated ? copyInflated(data, output, sink)
                                                                  : copyStored(data, output, sink);
    if (copied != ArchiveResult::Ok)
        return copied;
    return !output.tooLong() && output.complete() ? ArchiveResult::Ok
                                                  : ArchiveResult::InflateFailed;
}

} // namespace archive
