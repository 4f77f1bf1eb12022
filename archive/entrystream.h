#pragma once

#include "archiveresult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct libdeflate_decompressor;

namespace archive {

class ArchiveInput;
struct CentralRecord;

constexpr std::size_t kBlockBytes = 256 * 1024; // what an entry's bytes come out in

// Where an entry's bytes go as they come out, a block at a time.
class BlockSink
{
public:
    virtual ~BlockSink() = default;
    // An empty block of kBlockBytes; nullptr when the entry is no longer wanted.
    virtual std::uint8_t *take() = 0;
    // Hands on the first `size` bytes of a block from take(); 0 gives it back.
    virtual void put(std::uint8_t *block, std::size_t size) = 0;
};

// The local header must agree with the central record. On success dataOffset is where the
// entry's stored bytes begin, and extra holds the local extra field.
ArchiveResult checkLocalHeader(ArchiveInput &input, const CentralRecord &record,
                               std::uint64_t dataLimit, std::vector<std::uint8_t> &extra,
                               std::uint64_t &dataOffset);

// Room kept by one reader from entry to entry, so that none is allocated per entry.
struct EntryBuffers
{
    struct DecompressorEnd
    {
        void operator()(libdeflate_decompressor *decompressor) const;
    };

    std::vector<std::uint8_t> decrypted;
    std::vector<std::uint8_t> gathered; // an entry's stored bytes, to be inflated whole
    std::unique_ptr<libdeflate_decompressor, DecompressorEnd> decompressor; // made on first use
};

// Reads an entry's stored bytes from `dataOffset` on, decrypts and inflates them as its record
// says, and hands the file's bytes to `sink`, cut where the directory says the file ends. Ok
// when they came out whole and exactly as long as the directory says; their CRC is for the
// receiver to check.
ArchiveResult streamEntry(ArchiveInput &input, EntryBuffers &buffers, const CentralRecord &record,
                          std::uint64_t dataOffset, BlockSink &sink);

} // namespace archive
