#include "archivereader.h"

#include "archiveinput.h"
#include "entryname.h"
#include "littleendian.h"
#include "portablename.h"
#include "zipcrypto.h"
#include "zipdirectory.h"

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace archive {

namespace {
constexpr std::size_t kOutputBytes = 256 * 1024; // inflated data written at a time
constexpr std::size_t kEncryptionHeaderBytes = 12;
constexpr std::size_t kLocalHeaderBytes = 30;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kSaturated32 = 0xFFFFFFFFu;
constexpr std::uint16_t kFlagEncrypted = 0x1;
constexpr std::uint16_t kFlagDataDescriptor = 0x8;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
} // namespace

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
    // Allocated at the first extraction and kept until the archive is closed.
    std::unique_ptr<std::uint8_t[]> output;
    std::vector<std::uint8_t> decrypted;
};

namespace {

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

// The local header must agree with the central record. On success dataOffset is where the
// entry's stored bytes begin, and extra holds the local extra field.
ArchiveResult checkLocalHeader(ArchiveReader &reader, const CentralRecord &record,
                               std::uint64_t dataLimit, std::vector<std::uint8_t> &extra,
                               std::uint64_t &dataOffset)
{
    std::uint8_t local[kLocalHeaderBytes];
    if (!reader.input.read(record.localHeaderOffset, local, sizeof local))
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
    if (!extra.empty() && !reader.input.read(extraOffset, extra.data(), extra.size()))
        return ArchiveResult::ReadFailed;
    dataOffset = extraOffset + extra.size();
    if (dataOffset > dataLimit || record.compressedSize > dataLimit - dataOffset)
        return ArchiveResult::Corrupt;
    return ArchiveResult::Ok;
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
            reader, record, reader.directory.dataLimit(static_cast<std::uint64_t>(index)), extra,
            dataOffset);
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

// Writes the entry's data and checks that it is exactly as long as the directory says and
// matches its CRC-32.
class EntryWriter
{
public:
    EntryWriter(platform::File &out, const CentralRecord &record)
        : m_out(out)
        , m_expected(record.crc)
        , m_remaining(record.uncompressedSize)
    {
    }
    // False on a write error; an entry longer than declared is cut there and marked too long.
    bool write(const std::uint8_t *data, std::size_t size)
    {
        if (size > m_remaining) {
            m_tooLong = true;
            size = static_cast<std::size_t>(m_remaining);
        }
        if (size == 0)
            return true;
        m_crc = crc32(m_crc, data, static_cast<uInt>(size));
        m_remaining -= size;
        return m_out.write(data, size);
    }
    bool tooLong() const { return m_tooLong; }
    bool complete() const { return m_remaining == 0; }
    bool whole() const { return !m_tooLong && m_remaining == 0 && m_crc == m_expected; }

private:
    platform::File &m_out;
    uLong m_crc = crc32(0, nullptr, 0);
    const std::uint32_t m_expected;
    std::uint64_t m_remaining;
    bool m_tooLong = false;
};

// The entry's stored bytes from the archive, decrypted where the entry is encrypted.
class EntryData
{
public:
    EntryData(ArchiveReader &reader, std::uint64_t offset, std::uint64_t size)
        : m_reader(reader)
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
        const long long got = m_reader.input.peek(m_offset, data);
        if (got <= 0)
            return -1;
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, got));
        m_offset += take;
        m_left -= take;
        if (m_cipher) {
            m_reader.decrypted.assign(data, data + take);
            m_cipher->decrypt(m_reader.decrypted.data(), take);
            data = m_reader.decrypted.data();
        }
        return static_cast<long long>(take);
    }
    // Reads and checks the 12-byte encryption header; the data that follow are decrypted.
    ArchiveResult startDecrypting(std::uint8_t check)
    {
        std::uint8_t header[kEncryptionHeaderBytes];
        if (m_left < sizeof header || !m_reader.input.read(m_offset, header, sizeof header))
            return ArchiveResult::InflateFailed;
        m_offset += sizeof header;
        m_left -= sizeof header;
        m_cipher = std::make_unique<ZipCrypto>();
        m_cipher->decrypt(header, sizeof header);
        return header[kEncryptionHeaderBytes - 1] == check ? ArchiveResult::Ok
                                                           : ArchiveResult::PasswordMismatch;
    }

private:
    ArchiveReader &m_reader;
    std::uint64_t m_offset;
    std::uint64_t m_left;
    std::unique_ptr<ZipCrypto> m_cipher;
};

ArchiveResult copyStored(EntryData &data, EntryWriter &writer)
{
    for (;;) {
        const std::uint8_t *bytes = nullptr;
        const long long got = data.next(bytes);
        if (got < 0)
            return ArchiveResult::InflateFailed;
        if (got == 0)
            return ArchiveResult::Ok;
        if (!writer.write(bytes, static_cast<std::size_t>(got)))
            return ArchiveResult::WriteFailed;
        if (writer.tooLong())
            return ArchiveResult::InflateFailed;
    }
}

ArchiveResult copyInflated(EntryData &data, EntryWriter &writer, std::uint8_t *output)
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
        inflater.next_out = output;
        inflater.avail_out = kOutputBytes;
        const int status = inflate(&inflater, Z_NO_FLUSH);
        const std::size_t produced = kOutputBytes - inflater.avail_out;
        if (!writer.write(output, produced))
            return ArchiveResult::WriteFailed;
        if (writer.tooLong())
            return ArchiveResult::InflateFailed;
        if (status == Z_STREAM_END)
            return ArchiveResult::Ok;
        const bool starved = inflater.avail_in == 0 && data.left() == 0;
        if (status == Z_BUF_ERROR || (status == Z_OK && starved && produced < kOutputBytes)) {
            // The input ran out before the stream's end: whole only if every byte came out.
            if (starved)
                return writer.complete() ? ArchiveResult::Ok : ArchiveResult::InflateFailed;
            continue;
        }
        if (status != Z_OK)
            return ArchiveResult::InflateFailed;
    }
}

ArchiveResult copyData(ArchiveReader &reader, platform::File &out)
{
    const CentralRecord &record = reader.cachedRecord;
    EntryData data(reader, reader.cachedDataOffset, record.compressedSize);
    if (record.flags & kFlagEncrypted) {
        const std::uint8_t check = (record.flags & kFlagDataDescriptor)
            ? static_cast<std::uint8_t>(record.dosTime >> 8)
            : static_cast<std::uint8_t>(record.crc >> 24);
        if (const ArchiveResult started = data.startDecrypting(check); started != ArchiveResult::Ok)
            return started;
    }
    if (!reader.output)
        reader.output.reset(new std::uint8_t[kOutputBytes]);
    EntryWriter writer(out, record);
    const ArchiveResult copied = record.method == kMethodDeflated
        ? copyInflated(data, writer, reader.output.get())
        : copyStored(data, writer);
    if (copied != ArchiveResult::Ok)
        return copied;
    return writer.whole() ? ArchiveResult::Ok : ArchiveResult::InflateFailed;
}

ArchiveResult writeEntry(ArchiveReader &reader, const ArchiveEntry &entry, platform::File &out)
{
    const ArchiveResult copied = copyData(reader, out);
    if (copied == ArchiveResult::Ok)
        out.setTimes(entry.creationTime, entry.accessTime, entry.modificationTime);
    return copied;
}

} // namespace

ArchiveReader *openArchive(const std::u16string &path)
{
    if (path.empty() || path.size() >= kPathUnits)
        return nullptr;
    platform::File file = platform::File::openForReading(path);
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
        return out.isOpen() ? writeEntry(*reader, entry, out) : ArchiveResult::NoFile;
    }

    if (reader->base.empty() || reader->base.size() + name.size() >= kPathUnits)
        return ArchiveResult::NoFile;
    const platform::Directory *parent = openBelowBase(*reader, directory);
    if (!parent)
        return ArchiveResult::NoFile;
    if (isDirectory)
        return ArchiveResult::Ok;
    platform::File out = fileLeaf ? parent->createFile(leaf, entry.attributes) : platform::File();
    return out.isOpen() ? writeEntry(*reader, entry, out) : ArchiveResult::NoFile;
}

void closeArchive(ArchiveReader *reader)
{
    delete reader;
}

} // namespace archive
