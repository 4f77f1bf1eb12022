#include "archivereader.h"

#include "archiveinput.h"
#include "entryname.h"
#include "entryprefetcher.h"
#include "entrystream.h"
#include "littleendian.h"
#include "portablename.h"
#include "zipdirectory.h"

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/systemerror.h"
#include "platform/textcodec.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace archive {

struct ArchiveReader
{
    explicit ArchiveReader(platform::File opened)
        : file(std::move(opened))
        , input(file)
    {
    }

    platform::File file;
    ArchiveInput input;
    ZipDirectory directory;
    std::u16string base; // ends in a separator; empty when the directory given did not fit
    long entryCount = 0;
    int cachedIndex = -1;
    ArchiveEntry cached;
    CentralRecord cachedRecord;
    std::uint64_t cachedDataOffset = 0;
    // The directories from the base to the last entry's, held open: later entries of the same
    // directory are made through them, however their paths change meanwhile.
    std::vector<platform::Directory> openDirectories; // [0] is the base
    std::vector<std::u16string> openNames; // the components below the base
    // Started at the first extraction; stops before the file closes.
    std::unique_ptr<EntryPrefetcher> prefetcher;
    platform::ReplacedFileReaper reaper;
    std::u16string failureReason; // of the last extraction
};

namespace {

// Taken right after the system call that failed, before another can change it.
ArchiveResult failedBySystem(ArchiveReader &reader, ArchiveResult result)
{
    reader.failureReason = platform::lastErrorText();
    return result;
}

// An empty directory is no directory: with a separator appended it would name the root.
bool withSeparator(std::u16string directory, std::u16string &out)
{
    if (directory.empty())
        return false;
    if (!isSeparator(directory.back()))
        directory.push_back(u'\\');
    if (directory.size() >= kPathUnits)
        return false;
    out = directory;
    return true;
}

std::uint32_t attributesOf(const CentralRecord &record)
{
    const unsigned host = (record.versionMadeBy >> 8) & 0xFF;
    const std::uint32_t external = record.externalAttributes;
    std::uint32_t attributes = 0;
    if (host == 0 || host == 7 || host == 11 || host == 14) {
        attributes = external
            & (platform::AttributeReadOnly | platform::AttributeHidden | platform::AttributeSystem
               | platform::AttributeDirectory | platform::AttributeArchive);
    } else {
        attributes = platform::AttributeArchive;
        if (external & 0x40000000u)
            attributes |= platform::AttributeDirectory;
        if (!(external & 0x00800000u))
            attributes |= platform::AttributeReadOnly;
    }
    return attributes;
}

platform::FileTime fromUnixSeconds(std::int32_t seconds)
{
    return static_cast<platform::FileTime>((static_cast<long long>(seconds) + 11644473600LL)
                                           * 10000000LL);
}

void setTimes(const CentralRecord &record, const std::vector<std::uint8_t> &extra,
              ArchiveEntry &entry)
{
    // An invalid DOS date leaves the times at zero: the file then keeps the time of its making.
    const unsigned date = record.dosDate;
    const unsigned time = record.dosTime;
    platform::FileTime dos = 0;
    if (!platform::localTimeToFileTime(
            static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15),
            static_cast<int>(date & 31), static_cast<int>(time >> 11),
            static_cast<int>((time >> 5) & 63), static_cast<int>((time & 31) * 2), dos))
        dos = 0;
    entry.accessTime = entry.creationTime = entry.modificationTime = dos;

    for (std::size_t at = 0; at + 5 <= extra.size();) {
        const std::size_t size = read16(&extra[at + 2]);
        if (extra[at] == 'U' && extra[at + 1] == 'T') {
            // Only times that lie wholly inside both the block and the field are read.
            const std::size_t end = std::min(at + 4 + size, extra.size());
            const std::uint8_t flags = extra[at + 4];
            std::size_t next = at + 5;
            platform::FileTime *targets[] = {&entry.modificationTime, &entry.accessTime,
                                             &entry.creationTime};
            for (int bit = 0; bit < 3; ++bit) {
                if (!(flags & (1 << bit)))
                    continue;
                if (next + 4 > end)
                    break;
                *targets[bit] = fromUnixSeconds(static_cast<std::int32_t>(read32(&extra[next])));
                next += 4;
            }
            return;
        }
        at += 4 + size;
    }
}

ArchiveResult describe(ArchiveReader &reader, int index, ArchiveEntry &entry)
{
    if (index < -1 || index >= reader.entryCount)
        return ArchiveResult::BadIndex;
    if (index != -1 && index == reader.cachedIndex) {
        entry = reader.cached;
        return ArchiveResult::Ok;
    }
    if (index == -1) {
        entry = ArchiveEntry();
        entry.index = static_cast<std::int32_t>(reader.entryCount);
        return ArchiveResult::Ok;
    }

    CentralRecord record;
    if (!reader.directory.record(static_cast<std::uint64_t>(index), record))
        return ArchiveResult::ReadFailed;
    std::vector<std::uint8_t> extra;
    std::uint64_t dataOffset = 0;
    if (const ArchiveResult checked = checkLocalHeader(
            reader.input, record, reader.directory.dataLimit(static_cast<std::uint64_t>(index)),
            extra, dataOffset);
        checked != ArchiveResult::Ok)
        return checked;

    // Names that cannot be held whole are refused rather than cut: a cut name is another name.
    if (record.storedName.size() >= kPathUnits)
        return ArchiveResult::NoFile;
    const std::string stored = record.storedName.substr(0, record.storedName.find('\0'));
    const std::u16string name = cleanEntryName(platform::fromUtf8(stored));
    if (name.size() >= kPathUnits)
        return ArchiveResult::NoFile;

    ArchiveEntry described;
    described.index = index;
    std::copy(name.begin(), name.end(), described.name);
    described.attributes = attributesOf(record);
    described.compressedSize = static_cast<std::int32_t>(record.compressedSize);
    described.uncompressedSize = static_cast<std::int32_t>(record.uncompressedSize);
    setTimes(record, extra, described);

    entry = described;
    reader.cached = described;
    reader.cachedRecord = std::move(record);
    reader.cachedDataOffset = dataOffset;
    reader.cachedIndex = index;
    return ArchiveResult::Ok;
}

// Creates each directory of an absolute path from the outermost in.
void createAbsoluteChain(const std::u16string &dir)
{
    for (std::size_t end = 1; end <= dir.size(); ++end) {
        if (end < dir.size() && !isSeparator(dir[end]))
            continue;
        const std::u16string path = dir.substr(0, end);
        if (path.size() < kPathUnits && !platform::pathExists(path))
            platform::createDirectory(path);
    }
}

// The components of a relative directory part; "." and empty ones name no directory.
std::vector<std::u16string> componentsOf(const std::u16string &dir)
{
    std::vector<std::u16string> components;
    std::size_t start = 0;
    while (start < dir.size()) {
        std::size_t end = start;
        while (end < dir.size() && !isSeparator(dir[end]))
            ++end;
        std::u16string component = dir.substr(start, end - start);
        if (!component.empty() && component != u".")
            components.push_back(std::move(component));
        start = end + 1;
    }
    return components;
}

// Opens the base (made, one level, when missing) and each directory of dir below it from the
// outermost in, making those that are missing, each through the one before it. Null as soon as
// one is a link or cannot be had: nothing of the archive is ever written through a link.
const platform::Directory *openBelowBase(ArchiveReader &reader, const std::u16string &dir)
{
    if (reader.openDirectories.empty()) {
        platform::Directory base = platform::Directory::open(reader.base);
        if (!base.isOpen()) {
            platform::createDirectory(reader.base);
            base = platform::Directory::open(reader.base);
        }
        if (!base.isOpen())
            return nullptr;
        reader.openDirectories.push_back(std::move(base));
        reader.openNames.clear();
    }
    const std::vector<std::u16string> components = componentsOf(dir);
    std::size_t shared = 0;
    while (shared < components.size() && shared < reader.openNames.size()
           && components[shared] == reader.openNames[shared])
        ++shared;
    reader.openNames.resize(shared);
    reader.openDirectories.resize(shared + 1);
    for (std::size_t i = shared; i < components.size(); ++i) {
        platform::Directory next = reader.openDirectories.back().child(components[i], true);
        if (!next.isOpen())
            return nullptr;
        reader.openDirectories.push_back(std::move(next));
        reader.openNames.push_back(components[i]);
    }
    return &reader.openDirectories.back();
}

// Writes the entry's bytes as they come out, and checks them against its CRC-32.
ArchiveResult writeEntry(ArchiveReader &reader, const ArchiveEntry &entry, platform::File &out)
{
    if (!reader.prefetcher)
        reader.prefetcher = std::make_unique<EntryPrefetcher>(reader.file, reader.directory);
    // libdeflate's CRC-32 is zlib's, computed with the processor's carry-less multiply where it
    // has one: several times zlib's speed, and a sixth of an extraction's work before.
    std::uint32_t crc = 0;
    const ArchiveResult copied =
        reader.prefetcher->take(entry.index, [&](const std::uint8_t *data, std::size_t size) {
            crc = libdeflate_crc32(crc, data, size);
            if (out.write(data, size))
                return true;
            failedBySystem(reader, ArchiveResult::WriteFailed);
            return false;
        });
    if (copied != ArchiveResult::Ok)
        return copied;
    if (crc != reader.cachedRecord.crc)
        return ArchiveResult::InflateFailed;
    out.setTimes(entry.creationTime, entry.accessTime, entry.modificationTime);
    return ArchiveResult::Ok;
}

} // namespace

ArchiveReader *openArchive(const std::u16string &path)
{
    if (path.empty() || path.size() >= kPathUnits)
        return nullptr;
    return openArchive(platform::File::openForReading(path));
}

ArchiveReader *openArchive(platform::File file)
{
    if (!file.isOpen())
        return nullptr;
    auto reader = std::make_unique<ArchiveReader>(std::move(file));
    if (!reader->directory.read(reader->file) || reader->directory.entryCount() > 0x7FFFFFFF)
        return nullptr;
    reader->entryCount = static_cast<long>(reader->directory.entryCount());
    if (!withSeparator(platform::currentDirectory(), reader->base))
        reader->base.clear();
    return reader.release();
}

void setBaseDirectory(ArchiveReader *reader, const std::u16string &directory)
{
    if (!reader)
        return;
    if (!withSeparator(directory, reader->base))
        reader->base.clear();
    reader->openDirectories.clear();
    reader->openNames.clear();
}

ArchiveResult describeEntry(ArchiveReader *reader, int index, ArchiveEntry &entry)
{
    if (!reader)
        return ArchiveResult::BadIndex;
    return describe(*reader, index, entry);
}

ArchiveResult extractEntry(ArchiveReader *reader, int index, const std::u16string &targetName)
{
    if (!reader || index < 0 || index >= reader->entryCount)
        return ArchiveResult::BadIndex;
    reader->failureReason.clear();
    ArchiveEntry entry;
    if (const ArchiveResult described = describe(*reader, index, entry);
        described != ArchiveResult::Ok)
        return described;

    // A name that Windows would read as another (a device, a stream, a name it trims) is
    // refused on every system, so that an archive unpacks alike everywhere.
    const std::u16string name = targetName.substr(0, targetName.find(u'\0'));
    if (!isPortablePath(name))
        return ArchiveResult::NoFile;
    // A directory entry names directories only; a file's leaf follows the last separator (with
    // none, npos + 1 is 0 and the whole name is the leaf).
    const bool isDirectory = entry.attributes & platform::AttributeDirectory;
    const std::size_t leafStart = isDirectory ? name.size() : name.find_last_of(u"\\/") + 1;
    const std::u16string directory = name.substr(0, leafStart);
    const std::u16string leaf = name.substr(leafStart);
    // A leaf of "." or ".." would name a directory, never a file of the archive.
    const bool fileLeaf = !leaf.empty() && leaf != u"." && leaf != u"..";

    if (isAbsolutePath(directory)) {
        if (name.size() >= kPathUnits)
            return ArchiveResult::NoFile;
        createAbsoluteChain(directory);
        if (isDirectory)
            return ArchiveResult::Ok;
        platform::File out =
            fileLeaf ? platform::File::create(name, entry.attributes) : platform::File();
        if (!out.isOpen())
            return fileLeaf ? failedBySystem(*reader, ArchiveResult::NoFile)
                            : ArchiveResult::NoFile;
        const ArchiveResult written = writeEntry(*reader, entry, out);
        out.close();
        // Part of a file must never pass for the file.
        if (written != ArchiveResult::Ok)
            platform::removeFile(name);
        return written;
    }

    if (reader->base.empty() || reader->base.size() + name.size() >= kPathUnits)
        return ArchiveResult::NoFile;
    const platform::Directory *parent = openBelowBase(*reader, directory);
    if (!parent)
        return failedBySystem(*reader, ArchiveResult::NoFile);
    if (isDirectory)
        return ArchiveResult::Ok;
    std::u16string writtenAs;
    platform::File out =
        fileLeaf ? parent->createFile(leaf, entry.attributes, writtenAs) : platform::File();
    if (!out.isOpen())
        return fileLeaf ? failedBySystem(*reader, ArchiveResult::NoFile) : ArchiveResult::NoFile;
    // A file that replaces another takes its name only whole and with its times.
    const ArchiveResult written = writeEntry(*reader, entry, out);
    out.close();
    // Part of a file must never pass for the file: what a damaged entry wrote goes, and a file
    // it would have replaced stays as it was.
    if (written != ArchiveResult::Ok) {
        parent->discardFile(writtenAs);
        return written;
    }
    return parent->commitFile(writtenAs, leaf, &reader->reaper)
        ? ArchiveResult::Ok
        : failedBySystem(*reader, ArchiveResult::WriteFailed);
}

namespace {
// Where the stored bytes of a file entry begin, its local header checked.
ArchiveResult locateFileEntry(ArchiveReader *reader, int index, CentralRecord &record,
                              std::uint64_t &dataOffset)
{
    if (!reader || index < 0 || index >= reader->entryCount)
        return ArchiveResult::BadIndex;
    reader->failureReason.clear();
    if (!reader->directory.record(static_cast<std::uint64_t>(index), record))
        return ArchiveResult::ReadFailed;
    if (attributesOf(record) & platform::AttributeDirectory)
        return ArchiveResult::NoFile; // a directory has no bytes to copy
    std::vector<std::uint8_t> extra;
    return checkLocalHeader(reader->input, record,
                            reader->directory.dataLimit(static_cast<std::uint64_t>(index)), extra,
                            dataOffset);
}
} // namespace

ArchiveResult compareEntry(ArchiveReader *reader, int index, platform::File &existing, bool &same)
{
    same = false;
    EntrySpan span;
    if (const ArchiveResult located = locateEntry(reader, index, span);
        located != ArchiveResult::Ok)
        return located;
    if (span.isDirectory)
        return ArchiveResult::NoFile; // a directory has no bytes to compare
    if (existing.size() != static_cast<long long>(span.uncompressedSize))
        return ArchiveResult::Ok;
    std::vector<std::uint8_t> theirs;
    std::uint64_t offset = 0;
    bool differs = false;
    // Ends the inflation at the first difference.
    const ArchiveResult read =
        readEntry(reader, index, [&](const std::uint8_t *data, std::size_t size) {
            theirs.resize(size);
            differs = existing.readAt(offset, theirs.data(), size) != static_cast<long long>(size)
                || std::memcmp(theirs.data(), data, size) != 0;
            offset += size;
            return !differs;
        });
    if (differs)
        return ArchiveResult::Ok;
    if (read != ArchiveResult::Ok)
        return read;
    same = true;
    return ArchiveResult::Ok;
}

ArchiveResult copyEntry(ArchiveReader *reader, int index, platform::File &out)
{
    return readEntry(reader, index, [reader, &out](const std::uint8_t *data, std::size_t size) {
        if (out.write(data, size))
            return true;
        failedBySystem(*reader, ArchiveResult::WriteFailed);
        return false;
    });
}

ArchiveResult readEntry(ArchiveReader *reader, int index, const EntryConsumer &consume)
{
    CentralRecord record;
    std::uint64_t dataOffset = 0;
    if (const ArchiveResult located = locateFileEntry(reader, index, record, dataOffset);
        located != ArchiveResult::Ok)
        return located;
    // On this thread and past the prefetcher, whose reading ahead is for unpacking in order.
    class ConsumerSink : public BlockSink
    {
    public:
        explicit ConsumerSink(const EntryConsumer &consume)
            : consume(consume)
            , block(kBlockBytes)
        {
        }
        std::uint8_t *take() override { return failed ? nullptr : block.data(); }
        void put(std::uint8_t *data, std::size_t size) override
        {
            if (size == 0 || failed)
                return;
            crc = libdeflate_crc32(crc, data, size);
            failed = !consume(data, size);
        }
        const EntryConsumer &consume;
        std::vector<std::uint8_t> block;
        std::uint32_t crc = 0;
        bool failed = false;
    };
    ConsumerSink sink(consume);
    EntryBuffers buffers;
    const ArchiveResult streamed = streamEntry(reader->input, buffers, record, dataOffset, sink);
    if (sink.failed)
        return ArchiveResult::WriteFailed;
    if (streamed != ArchiveResult::Ok)
        return streamed;
    return sink.crc == record.crc ? ArchiveResult::Ok : ArchiveResult::InflateFailed;
}

ArchiveResult locateEntry(ArchiveReader *reader, int index, EntrySpan &span)
{
    if (!reader || index < 0 || index >= reader->entryCount)
        return ArchiveResult::BadIndex;
    CentralRecord record;
    if (!reader->directory.record(static_cast<std::uint64_t>(index), record))
        return ArchiveResult::ReadFailed;
    span.storedName = record.storedName; // even where its header disagrees, to name it
    const std::uint64_t limit = reader->directory.dataLimit(static_cast<std::uint64_t>(index));
    std::vector<std::uint8_t> extra;
    std::uint64_t dataOffset = 0;
    if (const ArchiveResult located =
            checkLocalHeader(reader->input, record, limit, extra, dataOffset);
        located != ArchiveResult::Ok)
        return located;
    std::uint64_t end = dataOffset + record.compressedSize;
    if (record.flags & 0x8) {
        // The descriptor: an optional signature, the CRC, then both sizes, eight bytes each
        // where the local header announced zip64 sizes.
        bool zip64 = false;
        for (std::size_t at = 0; at + 4 <= extra.size(); at += 4 + read16(&extra[at + 2]))
            zip64 = zip64 || read16(&extra[at]) == 0x0001;
        std::uint8_t signature[4] = {};
        if (end + 4 <= limit && reader->input.read(end, signature, sizeof signature)
            && read32(signature) == 0x08074B50)
            end += 4;
        end += zip64 ? 20 : 12;
        if (end > limit)
            return ArchiveResult::Corrupt;
    }
    span.offset = record.localHeaderOffset;
    span.size = end - record.localHeaderOffset;
    span.uncompressedSize = record.uncompressedSize;
    span.isDirectory = attributesOf(record) & platform::AttributeDirectory;
    span.storedName = record.storedName;
    return ArchiveResult::Ok;
}

std::u16string lastFailureReason(const ArchiveReader *reader)
{
    return reader ? reader->failureReason : std::u16string();
}

void closeArchive(ArchiveReader *reader)
{
    delete reader;
    // The prefetcher's blocks, kept by the allocator for buffers to come, are not needed again.
    platform::returnFreedBuffers();
}

} // namespace archive
