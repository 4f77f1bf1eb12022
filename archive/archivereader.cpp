#include "archivereader.h"

#include "entryname.h"
#include "zipcrypto.h"

#include "platform/files.h"
#include "platform/textcodec.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace archive {

namespace {
constexpr std::size_t kBufferBytes = 16384; // output, written in chunks of at most this
constexpr std::size_t kInputBytes = 262144; // raw data read from the archive at a time
constexpr std::size_t kEncryptionHeaderBytes = 12;
constexpr std::uint16_t kFlagEncrypted = 0x1;
constexpr std::uint16_t kFlagDataDescriptor = 0x8;
} // namespace

struct ArchiveReader
{
    platform::File file;
    unzFile zip = nullptr;
    std::u16string base; // ends in a separator; empty when the directory given did not fit
    long entryCount = 0;
    long position = 0; // the entry minizip stands on, -1 when unknown
    int cachedIndex = -1;
    ArchiveEntry cached;
    unz_file_info64 cachedInfo {};
    // Allocated at the first extraction and kept until the archive is closed.
    std::unique_ptr<std::uint8_t[]> output;
    std::unique_ptr<std::uint8_t[]> input;
};

namespace {

// minizip reads the archive through the file handle that the reader holds from open to close.
voidpf openStream(voidpf, const void *file, int)
{
    return const_cast<void *>(file);
}

uLong readStream(voidpf, voidpf stream, void *buffer, uLong size)
{
    const long long got = static_cast<platform::File *>(stream)->read(buffer, size);
    return got < 0 ? 0 : static_cast<uLong>(got);
}

uLong writeStream(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T tellStream(voidpf, voidpf stream)
{
    const long long position = static_cast<platform::File *>(stream)->tell();
    return position < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(position);
}

long seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    const platform::SeekOrigin from = origin == ZLIB_FILEFUNC_SEEK_SET ? platform::SeekOrigin::Begin
        : origin == ZLIB_FILEFUNC_SEEK_CUR ? platform::SeekOrigin::Current
                                           : platform::SeekOrigin::End;
    return static_cast<platform::File *>(stream)->seek(static_cast<long long>(offset), from) ? 0
                                                                                             : -1;
}

int closeStream(voidpf, voidpf)
{
    return 0; // the reader closes its file itself
}

int errorStream(voidpf, voidpf)
{
    return 0;
}

bool withSeparator(std::u16string directory, std::u16string &out)
{
    if (directory.empty() || !isSeparator(directory.back()))
        directory.push_back(u'\\');
    if (directory.size() >= kPathUnits)
        return false;
    out = directory;
    return true;
}

std::uint32_t attributesOf(const unz_file_info64 &info)
{
    const unsigned host = (info.version >> 8) & 0xFF;
    const std::uint32_t external = static_cast<std::uint32_t>(info.external_fa);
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

std::int32_t readInt32(const std::uint8_t *bytes)
{
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
}

void setTimes(const unz_file_info64 &info, const std::vector<std::uint8_t> &extra,
              ArchiveEntry &entry)
{
    // An invalid DOS date leaves the times at zero: the file then keeps the time of its making.
    const unsigned date = (info.dosDate >> 16) & 0xFFFF;
    const unsigned time = info.dosDate & 0xFFFF;
    platform::FileTime dos = 0;
    if (!platform::localTimeToFileTime(
            static_cast<int>((date >> 9) + 1980), static_cast<int>((date >> 5) & 15),
            static_cast<int>(date & 31), static_cast<int>(time >> 11),
            static_cast<int>((time >> 5) & 63), static_cast<int>((time & 31) * 2), dos))
        dos = 0;
    entry.accessTime = entry.creationTime = entry.modificationTime = dos;

    for (std::size_t at = 0; at + 5 <= extra.size();) {
        const std::size_t size = static_cast<std::size_t>(extra[at + 2] | extra[at + 3] << 8);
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
                *targets[bit] = fromUnixSeconds(readInt32(&extra[next]));
                next += 4;
            }
            return;
        }
        at += 4 + size;
    }
}

ArchiveResult positionOn(ArchiveReader &reader, int index)
{
    if (reader.position < 0 || index < reader.position) {
        if (unzGoToFirstFile(reader.zip) != UNZ_OK) {
            reader.position = -1;
            return ArchiveResult::ReadFailed;
        }
        reader.position = 0;
    }
    while (reader.position < index) {
        if (unzGoToNextFile(reader.zip) != UNZ_OK) {
            reader.position = -1;
            return ArchiveResult::ReadFailed;
        }
        ++reader.position;
    }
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
    if (const ArchiveResult positioned = positionOn(reader, index); positioned != ArchiveResult::Ok)
        return positioned;

    unz_file_info64 info {};
    char storedName[kPathUnits + 1] = {};
    if (unzGetCurrentFileInfo64(reader.zip, &info, storedName, sizeof storedName, nullptr, 0,
                                nullptr, 0)
        != UNZ_OK) {
        reader.position = -1;
        return ArchiveResult::ReadFailed;
    }

    // minizip compares the local header with the central record when it opens the entry.
    const int opened = unzOpenCurrentFile3(reader.zip, nullptr, nullptr, 1, nullptr);
    if (opened != UNZ_OK)
        return opened == UNZ_BADZIPFILE ? ArchiveResult::Corrupt : ArchiveResult::ReadFailed;
    std::vector<std::uint8_t> extra;
    const int extraSize = unzGetLocalExtrafield(reader.zip, nullptr, 0);
    bool extraRead = extraSize >= 0;
    if (extraSize > 0) {
        extra.resize(static_cast<std::size_t>(extraSize));
        extraRead =
            unzGetLocalExtrafield(reader.zip, extra.data(), static_cast<unsigned>(extraSize))
            == extraSize;
    }
    unzCloseCurrentFile(reader.zip);
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return ArchiveResult::Corrupt;
    if (!extraRead)
        return ArchiveResult::ReadFailed;

    // Names that cannot be held whole are refused rather than cut: a cut name is another name.
    if (info.size_filename >= kPathUnits)
        return ArchiveResult::NoFile;
    const std::u16string decoded =
        platform::fromUtf8(std::string(storedName, std::strlen(storedName)));
    const std::u16string name = cleanEntryName(decoded);
    if (name.size() >= kPathUnits)
        return ArchiveResult::NoFile;

    ArchiveEntry described;
    described.index = index;
    std::copy(name.begin(), name.end(), described.name);
    described.attributes = attributesOf(info);
    described.compressedSize = static_cast<std::int32_t>(info.compressed_size);
    described.uncompressedSize = static_cast<std::int32_t>(info.uncompressed_size);
    setTimes(info, extra, described);

    entry = described;
    reader.cached = described;
    reader.cachedInfo = info;
    reader.cachedIndex = index;
    return ArchiveResult::Ok;
}

void createDirectoryChain(const std::u16string *base, const std::u16string &dir)
{
    const std::u16string prefix = base ? *base : std::u16string();
    if (base && !platform::pathExists(prefix))
        platform::createDirectory(prefix);
    if (dir.empty())
        return;
    const std::size_t last = dir.find_last_of(u"\\/");
    if (last != std::u16string::npos && last > 0)
        createDirectoryChain(base, dir.substr(0, last));
    const std::u16string full = prefix + dir;
    if (full.size() < kPathUnits && !platform::pathExists(full))
        platform::createDirectory(full);
}

// The entry's stored bytes, read straight from the archive's handle in large blocks: going
// through minizip's own 16 KiB reads and copies costs more than the inflating itself.
class RawData
{
public:
    RawData(platform::File &file, ZPOS64_T size)
        : file(file)
        , left(size)
    {
    }
    long long read(std::uint8_t *buffer, std::size_t capacity)
    {
        const std::size_t wanted = static_cast<std::size_t>(std::min<ZPOS64_T>(left, capacity));
        if (wanted == 0)
            return 0;
        const long long got = file.read(buffer, wanted);
        if (got > 0)
            left -= static_cast<ZPOS64_T>(got);
        return got;
    }

private:
    platform::File &file;
    ZPOS64_T left;
};

bool writeInChunks(platform::File &out, const std::uint8_t *data, std::size_t size)
{
    for (std::size_t done = 0; done < size; done += kBufferBytes) {
        if (!out.write(data + done, std::min(kBufferBytes, size - done)))
            return false;
    }
    return true;
}

// Reads the entry's raw bytes, decrypts and inflates them and writes the result.
ArchiveResult copyData(ArchiveReader &reader, platform::File &out)
{
    const unz_file_info64 &info = reader.cachedInfo;
    // Opening the entry checks its local header once more and finds where its data begin.
    if (unzOpenCurrentFile3(reader.zip, nullptr, nullptr, 1, nullptr) != UNZ_OK)
        return ArchiveResult::ReadFailed;
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(reader.zip);
    unzCloseCurrentFile(reader.zip);
    if (start == 0 || !reader.file.seek(static_cast<long long>(start), platform::SeekOrigin::Begin))
        return ArchiveResult::ReadFailed;
    RawData raw(reader.file, info.compressed_size);

    if (!reader.output) {
        reader.output.reset(new std::uint8_t[kBufferBytes]);
        reader.input.reset(new std::uint8_t[kInputBytes]);
    }
    std::uint8_t *input = reader.input.get();
    std::uint8_t *output = reader.output.get();

    const bool encrypted = info.flag & kFlagEncrypted;
    ZipCrypto cipher;
    if (encrypted) {
        std::uint8_t header[kEncryptionHeaderBytes];
        if (raw.read(header, sizeof header) != static_cast<long long>(sizeof header))
            return ArchiveResult::InflateFailed;
        cipher.decrypt(header, sizeof header);
        const std::uint8_t check = (info.flag & kFlagDataDescriptor)
            ? static_cast<std::uint8_t>(info.dosDate >> 8)
            : static_cast<std::uint8_t>(info.crc >> 24);
        if (header[kEncryptionHeaderBytes - 1] != check)
            return ArchiveResult::PasswordMismatch;
    }

    const bool deflated = info.compression_method == Z_DEFLATED;
    z_stream inflater {};
    if (deflated && inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        return ArchiveResult::InflateFailed;
    struct InflateEnd
    {
        z_stream *stream;
        bool active;
        ~InflateEnd()
        {
            if (active)
                inflateEnd(stream);
        }
    } inflateEnd {&inflater, deflated};

    ZPOS64_T remaining = info.uncompressed_size;
    bool ended = !deflated && remaining == 0;
    while (!ended) {
        const long long got = raw.read(input, kInputBytes);
        if (got <= 0)
            return ArchiveResult::InflateFailed;
        if (encrypted)
            cipher.decrypt(input, static_cast<std::size_t>(got));
        if (!deflated) {
            const std::size_t take = std::min<ZPOS64_T>(remaining, static_cast<ZPOS64_T>(got));
            if (!writeInChunks(out, input, take))
                return ArchiveResult::WriteFailed;
            remaining -= take;
            ended = remaining == 0;
            continue;
        }
        inflater.next_in = input;
        inflater.avail_in = static_cast<uInt>(got);
        while (inflater.avail_in > 0 && !ended) {
            inflater.next_out = output;
            inflater.avail_out = kBufferBytes;
            const int status = inflate(&inflater, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                return ArchiveResult::InflateFailed;
            const std::size_t produced = kBufferBytes - inflater.avail_out;
            if (produced > 0 && !out.write(output, produced))
                return ArchiveResult::WriteFailed;
            ended = status == Z_STREAM_END;
        }
    }
    return ArchiveResult::Ok;
}

// minizip takes an end record at offset 0 for a missing one, so it refuses the archive of no
// entries, which is nothing but that record (and perhaps a comment).
bool isEmptyArchive(platform::File &file)
{
    std::uint8_t record[22];
    if (!file.seek(0, platform::SeekOrigin::Begin) || file.read(record, sizeof record) != 22)
        return false;
    const auto read16 = [&record](int at) { return record[at] | record[at + 1] << 8; };
    if (readInt32(record) != 0x06054B50 || read16(8) != 0 || read16(10) != 0
        || readInt32(record + 12) != 0 || readInt32(record + 16) != 0)
        return false;
    const long long commentEnd = 22LL + read16(20);
    return file.seek(0, platform::SeekOrigin::End) && file.tell() == commentEnd;
}

} // namespace

ArchiveReader *openArchive(const std::u16string &path)
{
    if (path.empty() || path.size() >= kPathUnits)
        return nullptr;
    auto reader = std::make_unique<ArchiveReader>();
    reader->file = platform::File::openForReading(path);
    if (!reader->file.isOpen())
        return nullptr;

    zlib_filefunc64_def functions {};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = errorStream;
    reader->zip = unzOpen2_64(&reader->file, &functions);
    if (!reader->zip)
        return isEmptyArchive(reader->file) ? reader.release() : nullptr;
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(reader->zip, &global) != UNZ_OK || global.number_entry > 0x7FFFFFFF) {
        unzClose(reader->zip);
        return nullptr;
    }
    reader->entryCount = static_cast<long>(global.number_entry);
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

    const std::u16string name = targetName.substr(0, targetName.find(u'\0'));
    if (entry.attributes & platform::AttributeDirectory) {
        if (isAbsolutePath(name)) {
            createDirectoryChain(nullptr, name);
        } else if (!reader->base.empty() && reader->base.size() + name.size() < kPathUnits) {
            createDirectoryChain(&reader->base, name);
        }
        return ArchiveResult::Ok;
    }

    const std::size_t split = name.find_last_of(u"\\/");
    const std::u16string directory =
        split == std::u16string::npos ? u"" : name.substr(0, split + 1);
    const std::u16string leaf = split == std::u16string::npos ? name : name.substr(split + 1);
    const bool absolute = isAbsolutePath(directory);
    if (!absolute && reader->base.empty())
        return ArchiveResult::NoFile;
    const std::u16string full = (absolute ? u"" : reader->base) + directory + leaf;
    if (full.size() >= kPathUnits)
        return ArchiveResult::NoFile;
    if (absolute)
        createDirectoryChain(nullptr, directory);
    else
        createDirectoryChain(&reader->base, directory);
    // A leaf of "." or ".." would name a directory, never a file of the archive.
    if (leaf.empty() || leaf == u"." || leaf == u"..")
        return ArchiveResult::NoFile;

    platform::File out = platform::File::create(full, entry.attributes);
    if (!out.isOpen())
        return ArchiveResult::NoFile;
    const ArchiveResult copied = copyData(*reader, out);
    if (copied == ArchiveResult::Ok)
        out.setTimes(entry.creationTime, entry.accessTime, entry.modificationTime);
    return copied;
}

void closeArchive(ArchiveReader *reader)
{
    if (!reader)
        return;
    if (reader->zip) {
        unzCloseCurrentFile(reader->zip);
        unzClose(reader->zip);
    }
    delete reader;
}

} // namespace archive
