#pragma once

#include "archiveentry.h"
#include "archiveresult.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class File;
}

// Unpacking of the library archive: open it, set the directory that entries land under,
// describe and extract entries by index, close. Either slash separates in every path.
namespace archive {

struct ArchiveReader;

// None when the file cannot be opened or is not a ZIP archive. The base directory starts as the
// process's current directory.
ArchiveReader *openArchive(const std::u16string &path);
// The same from a file already open, which the reader takes: what was checked through that handle
// is what is unpacked, however the file's path changes meanwhile.
ArchiveReader *openArchive(platform::File file);

// A directory too long for the layer's paths leaves the reader without a base: every later
// extraction of a relative name then fails with NoFile.
void setBaseDirectory(ArchiveReader *reader, const std::u16string &directory);

// Index -1 gives the number of entries in entry.index.
ArchiveResult describeEntry(ArchiveReader *reader, int index, ArchiveEntry &entry);

// A relative target name lands under the base directory, an absolute one where it says.
ArchiveResult extractEntry(ArchiveReader *reader, int index, const std::u16string &targetName);

// Writes the bytes of entry `index` into `out`, checked against its CRC-32, without a base
// directory or a name: for a file of the archive that goes somewhere the caller opened itself.
ArchiveResult copyEntry(ArchiveReader *reader, int index, platform::File &out);

// Hands the bytes of entry `index` to `consume` as they come out, checked against its CRC-32:
// InflateFailed when they disagree. A consumer that returns false stops it with WriteFailed.
using EntryConsumer = std::function<bool(const std::uint8_t *data, std::size_t size)>;
ArchiveResult readEntry(ArchiveReader *reader, int index, const EntryConsumer &consume);

// Where an entry lies in the archive, checked against its local header.
struct EntrySpan
{
    std::uint64_t offset = 0; // of the local header
    std::uint64_t size = 0; // to the end of its data, data descriptor included
    std::uint64_t uncompressedSize = 0;
    bool isDirectory = false;
    std::string storedName; // the name's bytes as stored
};
// The stored name is set even where the header disagrees.
ArchiveResult locateEntry(ArchiveReader *reader, int index, EntrySpan &span);

// Whether `existing` holds exactly the bytes of entry `index`: Ok with `same` telling, or why
// the entry could not be read.
ArchiveResult compareEntry(ArchiveReader *reader, int index, platform::File &existing, bool &same);

// The system's own words for why the last extraction ended in NoFile or WriteFailed (a full
// disk, a denied access); empty when nothing failed or the layer refused the name itself.
std::u16string lastFailureReason(const ArchiveReader *reader);

void closeArchive(ArchiveReader *reader);

// A reader that closes itself.
struct ArchiveCloser
{
    void operator()(ArchiveReader *reader) const { closeArchive(reader); }
};
using ArchiveHandle = std::unique_ptr<ArchiveReader, ArchiveCloser>;

} // namespace archive
