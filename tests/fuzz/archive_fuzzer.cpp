// Opens, describes and extracts arbitrary bytes as an archive in a scratch directory, and stops
// at the first file or directory that appears anywhere but under the base directory, and at the
// first entry reported whole whose bytes differ from what minizip over zlib's inflate reads, or
// whose stream zlib's raw inflate refuses.
#include "archive/archivereader.h"
#include "platform/textcodec.h"
#include "tests/support/scratch.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string scratchDir;

// Everything in the scratch directory must be the input, the (empty) working directory, or
// lie under the base directory a/b/base.
void checkNothingEscaped(const std::string &dir, const std::string &relative)
{
    DIR *listing = opendir(dir.c_str());
    if (!listing)
        return;
    while (const dirent *entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = relative.empty() ? name : relative + "/" + name;
        if (path == "input.zip" || path == "cwd" || path == "a" || path == "a/b"
            || path == "a/b/base" || path.rfind("a/b/base/", 0) == 0) {
            if (path == "a" || path == "a/b" || path == "cwd")
                checkNothingEscaped(dir + "/" + name, path);
            continue;
        }
        std::fprintf(stderr, "created outside the base directory: %s\n", path.c_str());
        std::abort();
    }
    closedir(listing);
}

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Entry index as an independent reader sees it: minizip walking the central directory, its
// declared size and CRC-32, and, where it can read the entry whole, its bytes inflated by zlib
// with their CRC-32 checked. False when it cannot even describe the entry.
struct Reference
{
    std::uint64_t declaredSize = 0;
    uLong declaredCrc = 0;
    bool whole = false;
    std::string bytes;
};

bool referenceOf(const std::string &archive, int index, Reference &reference)
{
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip)
        return false;
    bool described = unzGoToFirstFile(zip) == UNZ_OK;
    for (int i = 0; described && i < index; ++i)
        described = unzGoToNextFile(zip) == UNZ_OK;
    unz_file_info64 info {};
    described = described
        && unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    if (described) {
        reference.declaredSize = info.uncompressed_size;
        reference.declaredCrc = info.crc;
    }
    if (described && info.uncompressed_size < (1u << 24)
        && unzOpenCurrentFilePassword(zip, (info.flag & 1) ? "" : nullptr) == UNZ_OK) {
        std::vector<char> chunk(65536);
        int got = 0;
        while ((got = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size())))
               > 0)
            reference.bytes.append(chunk.data(), static_cast<std::size_t>(got));
        reference.whole = got == 0 && unzCloseCurrentFile(zip) == UNZ_OK
            && reference.bytes.size() == info.uncompressed_size;
    }
    unzClose(zip);
    return described;
}

// Where the layer reports a deflated entry whole, zlib's raw inflate of its stream (read raw by
// minizip, decrypted where the empty password opens it) must not refuse it, nor give other bytes
// than were written: the layer's verdicts are zlib's whichever decoder inflates the entry, also
// where the reference above refuses the entry for a reason of its own.
void checkAgainstZlib(const std::string &archive, int index, const std::string &written)
{
    unzFile zip = unzOpen64(archive.c_str());
    if (!zip)
        return;
    bool found = unzGoToFirstFile(zip) == UNZ_OK;
    for (int i = 0; found && i < index; ++i)
        found = unzGoToNextFile(zip) == UNZ_OK;
    unz_file_info64 info {};
    int method = 0;
    int level = 0;
    std::string stream;
    if (found && unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
        && unzOpenCurrentFile3(zip, &method, &level, 1, (info.flag & 1) ? "" : nullptr) == UNZ_OK) {
        std::vector<char> chunk(65536);
        int got = 0;
        while ((got = unzReadCurrentFile(zip, chunk.data(), static_cast<unsigned>(chunk.size())))
               > 0)
            stream.append(chunk.data(), static_cast<std::size_t>(got));
        unzCloseCurrentFile(zip);
    }
    unzClose(zip);
    if (method != Z_DEFLATED || stream.empty())
        return;
    z_stream inflater {};
    if (inflateInit2(&inflater, -MAX_WBITS) != Z_OK)
        std::abort();
    // One byte more than was written shows a stream that goes on.
    std::vector<unsigned char> out(written.size() + 1);
    inflater.next_in = reinterpret_cast<Bytef *>(stream.data());
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = out.data();
    inflater.avail_out = static_cast<uInt>(out.size());
    int status = Z_OK;
    while (status == Z_OK && inflater.avail_out > 0)
        status = inflate(&inflater, Z_NO_FLUSH);
    const std::size_t produced = out.size() - inflater.avail_out;
    inflateEnd(&inflater);
    const bool refused = status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR;
    if (refused || produced > written.size()
        || std::memcmp(out.data(), written.data(), produced) != 0) {
        std::fprintf(
            stderr, "entry %d: reported whole, but zlib's raw inflate %s (%zu bytes of %zu)\n",
            index, refused ? "refuses its stream" : "reads other bytes", produced, written.size());
        std::abort();
    }
}

// minizip takes the last end-record signature even when the file ends within the record, and
// reads the fields that are cut off as zeros; this layer passes over such a record to the last
// whole one. The two then read different directories, and their entries cannot be compared.
bool endRecordCutShort(const std::string &archive)
{
    const std::string bytes = readFile(archive);
    constexpr std::size_t kEndBytes = 22;
    const std::size_t from = bytes.size() > kEndBytes ? bytes.size() - kEndBytes + 1 : 0;
    return bytes.find("PK\x05\x06", from) != std::string::npos;
}

// What the layer reports as whole must be exactly what the declared CRC-32 describes, and what
// the reference reader gives where it reads the entry at all.
void checkAgainstReference(const std::string &archive, int index, const std::string &path)
{
    struct stat info
    {
    };
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    const std::string written = readFile(path);
    checkAgainstZlib(archive, index, written);
    Reference reference;
    if (endRecordCutShort(archive) || !referenceOf(archive, index, reference))
        return;
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(written.data()),
                            static_cast<uInt>(written.size()));
    // The same entry as the reference describes it: its declared size.
    if (reference.declaredSize == written.size() && crc != reference.declaredCrc) {
        std::fprintf(stderr, "entry %d: reported whole, but its CRC-32 is %08lx, not %08lx\n",
                     index, crc, reference.declaredCrc);
        std::abort();
    }
    if (reference.whole && written != reference.bytes) {
        std::fprintf(stderr, "entry %d: %zu bytes written, the reference reads %zu\n", index,
                     written.size(), reference.bytes.size());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // On tmpfs where there is one: every run writes and removes files.
    char pattern[] = "/dev/shm/brixelle-fuzz-XXXXXX";
    char fallback[] = "/tmp/brixelle-fuzz-XXXXXX";
    if (mkdtemp(pattern))
        scratchDir = pattern;
    else if (mkdtemp(fallback))
        scratchDir = fallback;
    else
        std::abort();
    mkdir((scratchDir + "/cwd").c_str(), 0700);
    mkdir((scratchDir + "/a").c_str(), 0700);
    mkdir((scratchDir + "/a/b").c_str(), 0700);
    if (chdir((scratchDir + "/cwd").c_str()) != 0)
        std::abort();
    std::atexit([] { scratch::removeTree(scratchDir); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string input = scratchDir + "/input.zip";
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const std::string base = scratchDir + "/a/b/base";
    if (archive::ArchiveReader *reader = archive::openArchive(platform::fromUtf8(input))) {
        archive::setBaseDirectory(reader, platform::fromUtf8(base));
        archive::ArchiveEntry entry;
        archive::describeEntry(reader, -1, entry);
        const int count = entry.index < 64 ? entry.index : 64;
        for (int i = 0; i < count; ++i) {
            if (archive::describeEntry(reader, i, entry) != archive::ArchiveResult::Ok)
                continue;
            if (archive::extractEntry(reader, i, entry.name) == archive::ArchiveResult::Ok
                && !(entry.attributes & platform::AttributeDirectory)) {
                std::string name = platform::toUtf8(entry.name);
                for (char &c : name)
                    c = c == '\\' ? '/' : c;
                checkAgainstReference(input, i, base + "/" + name);
            }
        }
        archive::closeArchive(reader);
    }
    checkNothingEscaped(scratchDir, "");
    DIR *cwd = opendir((scratchDir + "/cwd").c_str());
    int entries = 0;
    while (cwd && readdir(cwd))
        ++entries;
    if (cwd)
        closedir(cwd);
    if (entries > 2) {
        std::fprintf(stderr, "created in the working directory\n");
        std::abort();
    }
    scratch::removeTree(base);
    return 0;
}
