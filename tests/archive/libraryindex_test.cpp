#include "archive/libraryindex.h"
#include "tests/support/scratch.h"
#include "verify/blake2b512.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using archive::LibraryIndex;
using archive::LibraryIndexEntry;
using namespace scratch;

namespace {

const std::string kHashA(128, 'a');
const std::string kHashB = std::string(126, '0') + "ff";

std::string header(unsigned long long size = 1000)
{
    return "brixelle-library-index 1\narchive " + std::to_string(size) + " " + kHashA + "\n";
}

LibraryIndexEntry::Hash blake2bOf(const std::string &bytes)
{
    verify::Blake2b512 hasher;
    LibraryIndexEntry::Hash digest {};
    hasher.restart();
    hasher.update(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    hasher.finish(digest);
    return digest;
}

struct BadIndex
{
    const char *name;
    std::string text;
    const char *why; // a part of the message
};

class LibraryIndexRefusal : public ::testing::TestWithParam<BadIndex>
{
};

TEST_P(LibraryIndexRefusal, namesTheLineAndTheReason)
{
    LibraryIndex index;
    index.archiveSize = 7; // must stay as it was
    std::string why;
    EXPECT_FALSE(LibraryIndex::parse(GetParam().text, index, why));
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
    EXPECT_EQ(index.archiveSize, 7u);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LibraryIndexRefusal,
    ::testing::Values(
        BadIndex {"empty", "", "before its \"archive\" line"},
        BadIndex {"otherVersion", "brixelle-library-index 2\n", "line 1: expected"},
        BadIndex {"carriageReturn", "brixelle-library-index 1\r\n", "line 1: expected"},
        BadIndex {"noFinalLineFeed", header().substr(0, header().size() - 1),
                  "line 2: the line does not end"},
        BadIndex {"upperCaseHash",
                  "brixelle-library-index 1\narchive 10 " + std::string(128, 'A') + "\n",
                  "line 2: the archive's hash"},
        BadIndex {"shortHash", "brixelle-library-index 1\narchive 10 abcd\n",
                  "line 2: the archive's hash"},
        BadIndex {"signedSize", "brixelle-library-index 1\narchive -1 " + kHashA + "\n",
                  "line 2: the archive's size"},
        BadIndex {"sizeBeyond64Bits",
                  "brixelle-library-index 1\narchive 18446744073709551616 " + kHashA + "\n",
                  "line 2: the archive's size"},
        BadIndex {"leadingZero", header() + "entry 01 40 0 " + kHashB + " a\n",
                  "line 3: an offset"},
        BadIndex {"doubleSpace", header() + "entry 0  40 0 " + kHashB + " a\n", "line 3: expected"},
        BadIndex {"unknownLine", header() + "entries 0 40 0 " + kHashB + " a\n",
                  "line 3: expected"},
        BadIndex {"spaceInName", header() + "entry 0 40 0 " + kHashB + " a b\n",
                  "line 3: expected"},
        BadIndex {"slashNotEncoded", header() + "entry 0 40 0 " + kHashB + " a/b\n",
                  "line 3: the name is not percent-encoded"},
        BadIndex {"cutPercent", header() + "entry 0 40 0 " + kHashB + " a%2\n",
                  "line 3: the name is not percent-encoded"},
        BadIndex {"spanShorterThanHeader", header() + "entry 0 30 0 " + kHashB + " abc\n",
                  "line 3: the span is too short"},
        BadIndex {"beyondTheArchive", header(100) + "entry 70 31 0 " + kHashB + " a\n",
                  "line 3: the entry lies beyond"},
        BadIndex {"overflowingSpan",
                  header(100) + "entry 70 18446744073709551615 0 " + kHashB + " a\n",
                  "line 3: the entry lies beyond"},
        BadIndex {"overlapping",
                  header() + "entry 100 40 0 " + kHashB + " b\nentry 0 101 0 " + kHashB + " a\n",
                  "the entries a and b overlap"}),
    [](const ::testing::TestParamInfo<BadIndex> &info) { return info.param.name; });

TEST(LibraryIndexText, namesKeepOnlyUnreservedCharacters)
{
    const struct
    {
        std::string bytes;
        std::string encoded;
    } rows[] = {
        {"Macro_bx_lister.mcr", "Macro_bx_lister.mcr"},
        {"icons/bx lister~1-2.bmp", "icons%2Fbx%20lister~1-2.bmp"},
        {"Zi\xC3\xBC\xE5\x90\x8D.txt", "Zi%C3%BC%E5%90%8D.txt"},
        {"dir\\100%+a", "dir%5C100%25%2Ba"},
        {std::string("nul\0x", 5), "nul%00x"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(archive::percentEncoded(row.bytes), row.encoded);
        std::string decoded;
        ASSERT_TRUE(archive::percentDecoded(row.encoded, decoded)) << row.encoded;
        EXPECT_EQ(decoded, row.bytes);
    }
    std::string decoded;
    EXPECT_TRUE(archive::percentDecoded("%c3%bc", decoded));
    EXPECT_EQ(decoded, "\xC3\xBC");
    for (const char *bad : {"%", "%4", "%G0", "a b", "\xC3\xBC"})
        EXPECT_FALSE(archive::percentDecoded(bad, decoded)) << bad;
}

TEST(LibraryIndexText, readsBackWhatItWrites)
{
    LibraryIndex index;
    index.archiveSize = 5000;
    index.archiveHash = blake2bOf("the archive");
    LibraryIndexEntry directory;
    directory.offset = 0;
    directory.span = 40;
    directory.name = "icons/";
    directory.hash = blake2bOf("");
    LibraryIndexEntry file;
    file.offset = 40;
    file.span = 4000;
    file.size = 123456;
    file.hash = blake2bOf("a file");
    file.name = "icons/Zi\xC3\xBC.bmp";
    index.entries = {file, directory}; // the directory's order, not the file's
    const std::string text = index.toText();
    std::string hex;
    for (const unsigned char byte : index.archiveHash)
        hex += "0123456789abcdef"[byte >> 4] + std::string(1, "0123456789abcdef"[byte & 15]);
    EXPECT_EQ(text.rfind("brixelle-library-index 1\narchive 5000 " + hex + "\nentry ", 0), 0u)
        << text;
    EXPECT_NE(text.find("\nentry 40 4000 123456 "), std::string::npos) << text;
    EXPECT_NE(text.find(" icons%2FZi%C3%BC.bmp\nentry 0 40 0 "), std::string::npos) << text;
    LibraryIndex parsed;
    std::string why;
    ASSERT_TRUE(LibraryIndex::parse(text, parsed, why)) << why;
    EXPECT_EQ(parsed, index);
    EXPECT_EQ(parsed.toText(), text);
}

TEST(LibraryIndexOfArchive, describesEveryEntryOfRealArchives)
{
    const std::string fixtures = BRIXELLE_REAL_ARCHIVES;
    for (const char *name : {"infozip_deflated.zip", "infozip_stored.zip", "infozip_streamed.zip",
                             "python_mixed.zip"}) {
        SCOPED_TRACE(name);
        const std::string path = fixtures + "/" + name;
        const std::string bytes = readFile(path);
        LibraryIndex index;
        std::string why;
        ASSERT_TRUE(LibraryIndex::fromArchive(u16(path), index, why)) << why;
        EXPECT_EQ(index.archiveSize, bytes.size());
        EXPECT_EQ(index.archiveHash, blake2bOf(bytes));
        ASSERT_GE(index.entries.size(), 9u);

        // Spans laid end to end in the file's order leave no byte out before the directory:
        // each must end where the next local header begins, data descriptors included.
        std::vector<LibraryIndexEntry> byOffset = index.entries;
        std::sort(byOffset.begin(), byOffset.end(),
                  [](const LibraryIndexEntry &a, const LibraryIndexEntry &b) {
                      return a.offset < b.offset;
                  });
        EXPECT_EQ(byOffset.front().offset, 0u);
        for (std::size_t i = 0; i + 1 < byOffset.size(); ++i)
            EXPECT_EQ(byOffset[i].offset + byOffset[i].span, byOffset[i + 1].offset)
                << byOffset[i].name;
        const std::size_t directoryStart = bytes.find("PK\x01\x02");
        EXPECT_EQ(byOffset.back().offset + byOffset.back().span, directoryStart);

        for (const LibraryIndexEntry &entry : index.entries) {
            SCOPED_TRACE(entry.name);
            EXPECT_EQ(bytes.substr(entry.offset, 4), "PK\x03\x04");
            EXPECT_EQ(bytes.substr(entry.offset + 30, entry.name.size()), entry.name);
            std::string relative = entry.name;
            if (relative.rfind("./", 0) == 0)
                relative = relative.substr(2);
            const std::string source = fixtures + "/source/" + relative;
            if (entry.name.back() == '/') {
                EXPECT_EQ(entry.size, 0u);
                EXPECT_EQ(entry.hash, blake2bOf(""));
                continue;
            }
            const std::string contents = readFile(source);
            EXPECT_EQ(entry.size, contents.size());
            EXPECT_EQ(entry.hash, blake2bOf(contents));
        }
        LibraryIndex parsed;
        ASSERT_TRUE(LibraryIndex::parse(index.toText(), parsed, why)) << why;
        EXPECT_EQ(parsed, index);
    }
}

TEST(LibraryIndexOfArchive, refusesWhatItCannotReadWhole)
{
    const std::string scratch = makeScratchDirectory();
    const std::string original =
        readFile(std::string(BRIXELLE_REAL_ARCHIVES) + "/infozip_stored.zip");
    // A stored entry's byte changed: its CRC-32 no longer agrees.
    std::string damaged = original;
    const std::size_t data = damaged.find("do not change");
    ASSERT_NE(data, std::string::npos);
    damaged[data] = 'D';
    // A local header's signature broken: the header no longer agrees with the directory.
    std::string badHeader = original;
    badHeader[badHeader.find("PK\x03\x04", 1) + 3] = 9;
    const struct
    {
        const char *file;
        std::string bytes;
        const char *why;
    } rows[] = {
        {"notazip.zip", "this is not an archive", "not a ZIP archive"},
        {"damaged.zip", damaged, "its data cannot be read whole"},
        {"header.zip", badHeader, "its local header does not agree"},
    };
    for (const auto &row : rows) {
        writeFile(scratch + "/" + row.file, row.bytes);
        LibraryIndex index;
        std::string why;
        EXPECT_FALSE(LibraryIndex::fromArchive(u16(scratch + "/" + row.file), index, why))
            << row.file;
        EXPECT_NE(why.find(row.why), std::string::npos) << row.file << ": " << why;
    }
    std::string why;
    LibraryIndex index;
    EXPECT_FALSE(LibraryIndex::fromArchive(u16(scratch + "/missing.zip"), index, why));
    EXPECT_NE(why.find("cannot be opened"), std::string::npos) << why;
    removeTree(scratch);
}

} // namespace
