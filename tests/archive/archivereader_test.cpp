#include "tests/support/readcount.h"
#include "tests/support/scratch.h"

#include "archive/archivereader.h"
#include "archive/portablename.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

using namespace archive;
using namespace scratch;

namespace {

// A crafted archive made at build time.
std::string fixture(const std::string &name)
{
    return std::string(BRIXELLE_ARCHIVE_FIXTURES) + "/" + name;
}

constexpr platform::FileTime kUnixEpoch = 116444736000000000ULL;

platform::FileTime fromUnix(long long seconds)
{
    return static_cast<platform::FileTime>(seconds * 10000000LL) + kUnixEpoch;
}

// 2021-06-15 14:30:10 local time, the DOS time of every crafted entry.
platform::FileTime dosTime()
{
    tm local {};
    local.tm_year = 121;
    local.tm_mon = 5;
    local.tm_mday = 15;
    local.tm_hour = 14;
    local.tm_min = 30;
    local.tm_sec = 10;
    local.tm_isdst = -1;
    return fromUnix(mktime(&local));
}

std::u16string nameOf(const ArchiveEntry &entry)
{
    return std::u16string(entry.name);
}

class Extraction : public testing::Test
{
protected:
    void SetUp() override
    {
        scratch = makeScratchDirectory();
        base = scratch + "/base";
    }
    void TearDown() override
    {
        if (reader)
            closeArchive(reader);
        removeTree(scratch);
    }
    ArchiveReader *open(const std::string &name)
    {
        reader = openArchive(u16(fixture(name)));
        if (reader)
            setBaseDirectory(reader, u16(base));
        return reader;
    }
    // Describes and extracts entry i as the installation does.
    ArchiveResult extract(int index)
    {
        ArchiveEntry entry;
        const ArchiveResult described = describeEntry(reader, index, entry);
        if (described != ArchiveResult::Ok)
            return described;
        return extractEntry(reader, index, entry.name);
    }
    ArchiveEntry describe(int index)
    {
        ArchiveEntry entry;
        EXPECT_EQ(describeEntry(reader, index, entry), ArchiveResult::Ok);
        return entry;
    }

    std::string scratch;
    std::string base;
    ArchiveReader *reader = nullptr;
};

} // namespace

TEST_F(Extraction, EmptyArchiveHasNoEntries)
{
    ASSERT_TRUE(open("empty.zip"));
    EXPECT_EQ(describe(-1).index, 0);
    ArchiveEntry entry;
    EXPECT_EQ(describeEntry(reader, 0, entry), ArchiveResult::BadIndex);
}

TEST_F(Extraction, IndexesOutOfRangeAreRefused)
{
    ASSERT_TRUE(open("attributes.zip"));
    const int count = describe(-1).index;
    EXPECT_EQ(count, 4);
    ArchiveEntry entry;
    entry.index = 77;
    for (int index : {count, -2, 1000}) {
        EXPECT_EQ(describeEntry(reader, index, entry), ArchiveResult::BadIndex);
        EXPECT_EQ(entry.index, 77) << "the record stays untouched";
    }
    for (int index : {count, -1, -2})
        EXPECT_EQ(extractEntry(reader, index, u"x"), ArchiveResult::BadIndex);
}

TEST_F(Extraction, NotAnArchiveGivesNoReader)
{
    writeFile(scratch + "/text.zip", "this is not a zip archive");
    EXPECT_EQ(openArchive(u16(scratch + "/text.zip")), nullptr);
    EXPECT_EQ(openArchive(u16(scratch + "/missing.zip")), nullptr);
    EXPECT_EQ(openArchive(u16(scratch + "/" + std::string(300, 'p') + ".zip")), nullptr);
}

TEST_F(Extraction, NamesAreCleanedAndDirectoriesMade)
{
    ASSERT_TRUE(open("names.zip"));
    const struct
    {
        int index;
        ArchiveResult result;
        const char *written; // relative to the base, or null
    } cases[] = {
        {0, ArchiveResult::Ok, "Windows/x.dll"},
        {1, ArchiveResult::Ok, "etc/x"},
        {2, ArchiveResult::Ok, "server/x"},
        {3, ArchiveResult::Ok, "b.txt"},
        {4, ArchiveResult::Ok, "x"},
        {5, ArchiveResult::Ok, "x"},
        {6, ArchiveResult::Ok, "a/b/c.txt"},
        {7, ArchiveResult::NoFile, nullptr},
        {8, ArchiveResult::Ok, nullptr},
        {9, ArchiveResult::Ok, "d1/d2"},
        {10, ArchiveResult::NoFile, "notdir"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(extract(c.index), c.result);
        if (c.written) {
            EXPECT_TRUE(exists(base + "/" + c.written));
        }
    }
    EXPECT_EQ(readFile(base + "/a/b/c.txt"), "7");
    EXPECT_TRUE(infoOf(base + "/notdir").isDirectory);
    // Nothing escaped the base directory.
    EXPECT_EQ(listDirectory(scratch), std::vector<std::string> {"base"});
}

TEST_F(Extraction, ADirectoryEntryThatCleansToNothingMakesOnlyTheBase)
{
    ASSERT_TRUE(open("names.zip"));
    EXPECT_FALSE(exists(base));
    EXPECT_EQ(extract(8), ArchiveResult::Ok);
    EXPECT_TRUE(infoOf(base).isDirectory);
    EXPECT_TRUE(listDirectory(base).empty());
}

TEST_F(Extraction, DirectoryEntryGetsNoTimes)
{
    ASSERT_TRUE(open("names.zip"));
    const ArchiveEntry entry = describe(9);
    EXPECT_EQ(nameOf(entry), u"d1/d2/");
    EXPECT_TRUE(entry.attributes & platform::AttributeDirectory);
    EXPECT_EQ(extractEntry(reader, 9, entry.name), ArchiveResult::Ok);
    EXPECT_GT(infoOf(base + "/d1/d2").modified, time(nullptr) - 60);
}

TEST_F(Extraction, AttributesFollowTheHostSystem)
{
    ASSERT_TRUE(open("attributes.zip"));
    const struct
    {
        int index;
        const char *name;
        std::uint32_t attributes;
        bool readOnly;
    } cases[] = {
        {0, "ro.txt", platform::AttributeReadOnly | platform::AttributeArchive, true},
        {1, "dosro.txt", platform::AttributeReadOnly | platform::AttributeArchive, true},
        {2, "rw.txt", platform::AttributeArchive, false},
        {3, "hidden.txt", platform::AttributeHidden | platform::AttributeArchive, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.index).attributes, c.attributes);
        EXPECT_EQ(extract(c.index), ArchiveResult::Ok);
        EXPECT_EQ(infoOf(base + "/" + c.name).readOnly, c.readOnly);
    }
}

TEST_F(Extraction, ExistingFilesAreReplacedUnlessReadOnly)
{
    ASSERT_TRUE(open("attributes.zip"));
    makeDirectories(base);
    writeFile(base + "/rw.txt", "old contents that are longer");
    writeFile(base + "/ro.txt", "old read-only");
    std::filesystem::permissions(base + "/ro.txt",
                                 std::filesystem::perms::owner_write
                                     | std::filesystem::perms::group_write
                                     | std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    EXPECT_EQ(extract(2), ArchiveResult::Ok);
    EXPECT_EQ(readFile(base + "/rw.txt"), "writable");
    EXPECT_EQ(extract(0), ArchiveResult::NoFile);
    EXPECT_EQ(readFile(base + "/ro.txt"), "old read-only");
}

TEST_F(Extraction, TimesComeFromDosTimeOrTheTimestampBlock)
{
    ASSERT_TRUE(open("times.zip"));
    const platform::FileTime dos = dosTime();
    const struct
    {
        int index;
        platform::FileTime modification, access, creation;
    } cases[] = {
        {0, dos, dos, dos},
        {1, fromUnix(1600000000), dos, dos},
        {2, fromUnix(1600000000), fromUnix(1600000100), fromUnix(1500000000)},
        // The block claims more than the extra field holds: what lies outside is not read.
        {3, fromUnix(1600000000), fromUnix(1600000100), dos},
        // Month 0 is no date: the times stay unset.
        {4, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        const ArchiveEntry entry = describe(c.index);
        EXPECT_EQ(entry.modificationTime, c.modification);
        EXPECT_EQ(entry.accessTime, c.access);
        EXPECT_EQ(entry.creationTime, c.creation);
        EXPECT_EQ(extract(c.index), ArchiveResult::Ok);
    }
    EXPECT_EQ(infoOf(base + "/ut.txt").modified, 1600000000);
    EXPECT_EQ(infoOf(base + "/dos.txt").modified,
              static_cast<long long>((dos - kUnixEpoch) / 10000000));
    EXPECT_GT(infoOf(base + "/bad_date.txt").modified, time(nullptr) - 60);
}

TEST_F(Extraction, ZeroLengthEntryMakesAnEmptyFileWithItsTimes)
{
    ASSERT_TRUE(open("times.zip"));
    EXPECT_EQ(extract(5), ArchiveResult::Ok);
    EXPECT_EQ(infoOf(base + "/zero.txt").size, 0);
    EXPECT_EQ(infoOf(base + "/zero.txt").modified, 1600000000);
}

// Part of a file never passes for the file: what damaged data wrote goes again.
TEST_F(Extraction, DamagedDataLeavesNoPartOfTheFile)
{
    ASSERT_TRUE(open("damaged.zip"));
    EXPECT_EQ(extract(0), ArchiveResult::InflateFailed);
    EXPECT_FALSE(exists(base + "/broken.bin"));
}

// A file that replaces another is written beside it and takes its name only whole: damaged data
// leaves the old file as it was, and nothing beside it.
TEST_F(Extraction, DamagedDataKeepsTheFileItWouldReplace)
{
    ASSERT_TRUE(open("damaged.zip"));
    makeDirectories(base);
    writeFile(base + "/broken.bin", "the file of an earlier installation");
    EXPECT_EQ(extract(0), ArchiveResult::InflateFailed);
    EXPECT_EQ(readFile(base + "/broken.bin"), "the file of an earlier installation");
    EXPECT_EQ(listDirectory(base), std::vector<std::string> {"broken.bin"});
}

TEST_F(Extraction, HeadersThatDisagreeAndUnknownMethodsAreCorrupt)
{
    for (const char *name : {"mismatch.zip", "method12.zip"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(name));
        ArchiveEntry entry;
        EXPECT_EQ(describeEntry(reader, 0, entry), ArchiveResult::Corrupt);
        EXPECT_EQ(extractEntry(reader, 0, u"out.txt"), ArchiveResult::Corrupt);
        EXPECT_FALSE(exists(base + "/out.txt"));
        closeArchive(reader);
        reader = nullptr;
    }
    ASSERT_TRUE(open("mismatch.zip"));
    ArchiveEntry entry;
    EXPECT_EQ(describeEntry(reader, 1, entry), ArchiveResult::Corrupt);
}

TEST_F(Extraction, EmptyPasswordDecryptsAndAnyOtherIsAMismatch)
{
    ASSERT_TRUE(open("encrypted.zip"));
    EXPECT_EQ(extract(0), ArchiveResult::Ok);
    EXPECT_EQ(readFile(base + "/stored.txt"), "secret stored");
    EXPECT_EQ(extract(1), ArchiveResult::Ok);
    std::string expected;
    for (int i = 0; i < 100; ++i)
        expected += "secret deflated ";
    EXPECT_EQ(readFile(base + "/deflated.txt"), expected);
    closeArchive(reader);

    ASSERT_TRUE(open("encrypted_other.zip"));
    EXPECT_EQ(extract(0), ArchiveResult::PasswordMismatch);
    // A wrong password leaves no file behind, not even an empty one.
    EXPECT_FALSE(exists(base + "/other.txt"));
}

TEST_F(Extraction, PathsThatDoNotFitAreRefusedWhole)
{
    ASSERT_TRUE(open("long_names.zip"));
    ArchiveEntry entry;
    EXPECT_EQ(describeEntry(reader, 0, entry), ArchiveResult::NoFile);
    // 250 units fit alone but not under the base directory.
    EXPECT_EQ(extract(1), ArchiveResult::NoFile);
    const std::vector<std::string> made = listDirectory(scratch);
    EXPECT_TRUE(made.empty() || made == std::vector<std::string> {"base"});
    setBaseDirectory(reader, u16("/" + std::string(259, 'b')));
    EXPECT_EQ(extractEntry(reader, 1, u"short.txt"), ArchiveResult::NoFile);
}

TEST_F(Extraction, UnreadableCentralRecordStopsTheWalk)
{
    ASSERT_TRUE(open("bad_central.zip"));
    EXPECT_EQ(extract(0), ArchiveResult::Ok);
    EXPECT_EQ(extract(1), ArchiveResult::ReadFailed);
    // The walk starts again from the top afterwards.
    ArchiveEntry entry;
    EXPECT_EQ(describeEntry(reader, 0, entry), ArchiveResult::Ok);
}

TEST_F(Extraction, AbsoluteTargetsAreUsedAsGiven)
{
    ASSERT_TRUE(open("names.zip"));
    const std::string elsewhere = scratch + "/elsewhere/deep/";
    EXPECT_EQ(extractEntry(reader, 6, u16(elsewhere + "file.txt")), ArchiveResult::Ok);
    EXPECT_EQ(readFile(elsewhere + "file.txt"), "7");
}

TEST_F(Extraction, BaseDirectoryDefaultsToTheCurrentDirectory)
{
    const std::string cwd = scratch + "/cwd";
    makeDirectories(cwd);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::u8path(cwd));
    reader = openArchive(u16(fixture("attributes.zip")));
    std::filesystem::current_path(previous);
    ASSERT_TRUE(reader);
    EXPECT_EQ(extract(2), ArchiveResult::Ok);
    EXPECT_EQ(readFile(cwd + "/rw.txt"), "writable");
}

// Every entry either lands whole, exactly as long as declared and with its CRC-32, or fails.
TEST_F(Extraction, EntriesAreWholeOrReportedAsFailed)
{
    constexpr long long kNothing = -1; // no file: part of one never passes for it
    const struct
    {
        const char *archive;
        int index;
        const char *file;
        ArchiveResult result;
        long long size; // what is on disk afterwards, or kNothing
    } cases[] = {
        // inflate holds output after its input is used up
        {"zero_tail.zip", 0, "zeros.bin", ArchiveResult::Ok, 16454},
        {"zero_tail.zip", 1, "tail.bin", ArchiveResult::Ok, 100 + 262144 * 3 + 7},
        // data ending before the declared size, or running past it
        {"lengths.zip", 0, "short_deflated.bin", ArchiveResult::InflateFailed, kNothing},
        {"lengths.zip", 1, "long_deflated.bin", ArchiveResult::InflateFailed, kNothing},
        {"lengths.zip", 2, "short_stored.bin", ArchiveResult::InflateFailed, kNothing},
        {"lengths.zip", 3, "long_stored.bin", ArchiveResult::InflateFailed, kNothing},
        // a stream without its end marker is whole when every declared byte came out
        {"unterminated.zip", 0, "open.bin", ArchiveResult::Ok, 5000},
        {"unterminated.zip", 1, "open_large.bin", ArchiveResult::Ok, 256 * 1500},
        {"unterminated.zip", 2, "garbage.bin", ArchiveResult::InflateFailed, kNothing},
        // a deflated empty file stored as no data at all
        {"empty_deflated.zip", 0, "empty.bin", ArchiveResult::Ok, 0},
        {"crc.zip", 0, "stored.txt", ArchiveResult::InflateFailed, kNothing},
        {"crc.zip", 1, "deflated.txt", ArchiveResult::InflateFailed, kNothing},
        {"crc.zip", 2, "good.txt", ArchiveResult::Ok, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.file);
        ASSERT_TRUE(open(c.archive));
        EXPECT_EQ(extract(c.index), c.result);
        EXPECT_EQ(exists(base + "/" + c.file), c.size != kNothing);
        if (c.size != kNothing) {
            EXPECT_EQ(infoOf(base + "/" + c.file).size, c.size);
        }
        closeArchive(reader);
        reader = nullptr;
    }
    ASSERT_TRUE(open("zero_tail.zip"));
    EXPECT_EQ(readFile(base + "/zeros.bin"), std::string(16454, '\0'));
    ASSERT_TRUE(open("empty_deflated.zip"));
    EXPECT_EQ(infoOf(base + "/empty.bin").modified, 1600000000) << "the entry's own time";
}

// Streams that zlib's inflate refuses are refused whatever the entry's size, also where a
// decoder other than zlib's inflates the entry; their bytes match the declared CRC-32.
TEST_F(Extraction, StreamsZlibRefusesAreRefusedAtEverySize)
{
    const struct
    {
        int index;
        const char *file;
    } cases[] = {
        {0, "length_286_small.bin"}, // length symbols 286 and 287 have no meaning
        {1, "length_286_large.bin"},
        {2, "distance_30_small.bin"}, // nor distance codes 30 and 31
        {3, "distance_30_large.bin"},
        {4, "repeat_past_end_small.bin"}, // a code length repeated past HLIT + HDIST
        {5, "repeat_past_end_large.bin"},
        {6, "too_many_lengths_small.bin"}, // HLIT above 286
        {7, "too_many_lengths_large.bin"},
        {8, "too_many_distances_small.bin"}, // HDIST above 30
        {9, "too_many_distances_large.bin"},
        {10, "unused_code_word_small.bin"}, // the code word a one-symbol code leaves out
        {11, "unused_code_word_large.bin"},
        {12, "no_distance_code_small.bin"}, // a match in a block without distance codes
        {13, "no_distance_code_large.bin"},
        {14, "unused_distance_code_word_small.bin"}, // the one a one-symbol distance code leaves
        {15, "unused_distance_code_word_large.bin"},
    };
    ASSERT_TRUE(open("lenient.zip"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(nameOf(describe(c.index)), u16(c.file));
        EXPECT_EQ(extract(c.index), ArchiveResult::InflateFailed);
        EXPECT_FALSE(exists(base + "/" + c.file));
    }
}

TEST_F(Extraction, Zip64RecordsAndPrefixedArchivesAreRead)
{
    std::string second;
    for (int i = 0; i < 5000; ++i)
        second += "\1\2";
    for (const char *name : {"zip64.zip", "zip64_prefixed.zip", "prefixed.zip"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(name));
        EXPECT_EQ(describe(-1).index, 2);
        EXPECT_EQ(describe(1).uncompressedSize, 10000);
        EXPECT_EQ(extract(0), ArchiveResult::Ok);
        EXPECT_EQ(extract(1), ArchiveResult::Ok);
        EXPECT_EQ(readFile(base + "/first.txt"), "zip64 first");
        EXPECT_EQ(readFile(base + "/dir/second.bin"), second);
        closeArchive(reader);
        reader = nullptr;
        removeTree(base);
    }
}

// A directory that lies about itself gives no reader at all, whatever it promises; one that
// merely ends in a damaged record still gives the entries before it.
TEST_F(Extraction, InconsistentDirectoriesAreRefused)
{
    const struct
    {
        const char *archive;
        int entries; // -1: no reader
    } cases[] = {
        {"lying_count.zip", -1}, // zip64 count of 2^31-1 over one record
        {"lying_classic_count.zip", -1}, // two promised, room for one
        {"record_past_end.zip", -1},
        {"saturated_disks_classic.zip", -1}, // saturated disk fields without a zip64 record
        {"saturated_disks.zip", 2}, // the same with a zip64 record, as APPNOTE allows
        {"damaged_directory.zip", 60000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.archive);
        reader = openArchive(u16(fixture(c.archive)));
        if (c.entries < 0) {
            EXPECT_EQ(reader, nullptr);
            continue;
        }
        ASSERT_TRUE(reader);
        setBaseDirectory(reader, u16(base));
        EXPECT_EQ(describe(-1).index, c.entries);
        EXPECT_EQ(extract(0), ArchiveResult::Ok);
        closeArchive(reader);
        reader = nullptr;
    }
    ASSERT_TRUE(open("damaged_directory.zip"));
    EXPECT_EQ(extract(2), ArchiveResult::Ok);
    ArchiveEntry entry;
    EXPECT_EQ(describeEntry(reader, 3, entry), ArchiveResult::ReadFailed);
    EXPECT_EQ(describeEntry(reader, 59999, entry), ArchiveResult::ReadFailed);
}

// Walking a damaged central directory costs in proportion to its size: every index of an
// archive whose end record promises 60,000 entries over a directory of three takes a handful of
// system reads, not one per header field per index.
TEST_F(Extraction, ADamagedDirectoryIsWalkedWithAHandfulOfReads)
{
    const long long before = readCallsSoFar();
    ASSERT_GE(before, 0) << "this system keeps no count of reads";
    ASSERT_TRUE(open("damaged_directory.zip"));
    const int count = describe(-1).index;
    int unpacked = 0;
    for (int i = 0; i < count; ++i)
        unpacked += extract(i) == ArchiveResult::Ok;
    const long long reads = readCallsSoFar() - before;
    EXPECT_EQ(unpacked, 3);
    // 7 on Linux. Under Wine the count is the whole process's, with Wine's own threads and its
    // server's pipe in it (65 to 266 seen), so the bound is one read per hundred indexes: a walk
    // that reads per index still takes 60,000 or more.
    EXPECT_LE(reads, count / 100);
    std::printf("reads: %lld over %d indexes\n", reads, count);
}

// Entries whose header or data share bytes with another's are refused: a few kilobytes would
// otherwise unpack into as much as the archive's author likes.
TEST_F(Extraction, OverlappingEntriesAreCorrupt)
{
    const struct
    {
        const char *archive;
        int index;
        const char *file;
        ArchiveResult result;
    } cases[] = {
        {"shared_header.zip", 0, "bomb.bin", ArchiveResult::Corrupt},
        {"shared_header.zip", 1, "again.bin", ArchiveResult::Corrupt},
        {"shared_header.zip", 2, "more.bin", ArchiveResult::Corrupt},
        {"shared_header.zip", 3, "own.txt", ArchiveResult::Ok},
        {"overlapping.zip", 0, "first.txt", ArchiveResult::Corrupt},
        {"overlapping.zip", 1, "second.txt", ArchiveResult::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " " + c.file);
        ASSERT_TRUE(open(c.archive));
        EXPECT_EQ(extract(c.index), c.result);
        EXPECT_EQ(exists(base + "/" + c.file), c.result == ArchiveResult::Ok);
        closeArchive(reader);
        reader = nullptr;
    }
}

TEST_F(Extraction, AnEmptyBaseDirectoryIsNoDirectory)
{
    ASSERT_TRUE(open("attributes.zip"));
    setBaseDirectory(reader, u"");
    EXPECT_EQ(extract(2), ArchiveResult::NoFile);
    EXPECT_EQ(extract(3), ArchiveResult::NoFile);
}

// Names that Windows would read as a device, a stream or another name are refused everywhere.
TEST(PortableNames, WindowsOnlyNamesAreRefused)
{
    const struct
    {
        const char16_t *name;
        bool portable;
    } cases[] = {
        {u"icons/a.bmp", true},
        {u"C:/Brixelle/lib", true},
        {u"a/./b.txt", true},
        {u"nulls.txt", true},
        {u"COM10", true},
        {u"console", true},
        {u"LPT0.txt", true},
        {u"NUL", false},
        {u"nul.txt", false},
        {u"dir/Con/x.txt", false},
        {u"aux.tar.gz", false},
        {u"prn", false},
        {u"COM1", false},
        {u"lpt9.log", false},
        {u"com\u00B9", false},
        {u"NUL .txt", false},
        {u"conin$", false},
        {u"icons/a.bmp:x", false},
        {u"C:/lib/a:b", false},
        {u"a.", false},
        {u"dir./x", false},
        {u"a ", false},
        {u"a<b", false},
        {u"a>b", false},
        {u"a\"b", false},
        {u"a|b", false},
        {u"a?b", false},
        {u"a*b", false},
        {u"a\x01"
         u"b",
         false},
        {u"tab\tname", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.name));
        EXPECT_EQ(isPortablePath(c.name), c.portable);
    }
}

TEST_F(Extraction, WindowsOnlyNamesWriteNothing)
{
    ASSERT_TRUE(open("windows_names.zip"));
    const int count = describe(-1).index;
    ASSERT_EQ(count, 7);
    for (int index = 0; index < count - 1; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(extract(index), ArchiveResult::NoFile);
    }
    EXPECT_EQ(extract(count - 1), ArchiveResult::Ok);
    EXPECT_EQ(listTree(base), (std::vector<std::string> {"icons", "icons/a.bmp"}));
}

namespace {
std::string repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}
} // namespace

// An entry copied into a file the caller opened, from an archive read through a handle the caller
// opened: its bytes whole, checked against its CRC, or a failure, whatever the archive's path
// meanwhile names.
TEST_F(Extraction, EntriesCopyIntoAnOpenFileFromAnOpenArchive)
{
    const struct
    {
        const char *archive;
        int index;
        ArchiveResult result;
        std::string bytes; // what the file holds after a copy that went (the caller removes others)
    } cases[] = {
        {"crc.zip", 2, ArchiveResult::Ok, "good"},
        {"zip64.zip", 1, ArchiveResult::Ok, repeated("\1\2", 5000)},
        {"encrypted.zip", 1, ArchiveResult::Ok, repeated("secret deflated ", 100)},
        {"crc.zip", 0, ArchiveResult::InflateFailed, ""},
        {"crc.zip", 1, ArchiveResult::InflateFailed, ""},
        {"damaged.zip", 0, ArchiveResult::InflateFailed, ""},
        {"names.zip", 9, ArchiveResult::NoFile, ""}, // a directory
        {"crc.zip", 3, ArchiveResult::BadIndex, ""},
        {"crc.zip", -1, ArchiveResult::BadIndex, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.archive) + " entry " + std::to_string(c.index));
        const std::string copy = scratch + "/" + c.archive;
        std::filesystem::copy_file(fixture(c.archive), copy,
                                   std::filesystem::copy_options::overwrite_existing);
        std::u16string why;
        ArchiveReader *opened = openArchive(platform::File::openHeld(u16(copy), why));
        ASSERT_TRUE(opened) << platform::toUtf8(why);
        // The archive's name now names other bytes (Windows refuses the rename while the archive
        // is held); the reader still has the ones it opened.
        std::error_code renamed;
        std::filesystem::rename(copy, copy + ".old", renamed);
        if (!renamed)
            writeFile(copy, "not an archive");
        platform::File out = platform::File::create(u16(scratch + "/out.bin"), 0x20);
        ASSERT_TRUE(out.isOpen());
        EXPECT_EQ(copyEntry(opened, c.index, out), c.result);
        out.close();
        closeArchive(opened);
        if (c.result == ArchiveResult::Ok) {
            EXPECT_EQ(readFile(scratch + "/out.bin"), c.bytes);
        }
        std::filesystem::remove(copy + ".old", renamed);
    }
    EXPECT_EQ(openArchive(platform::File()), nullptr);
}
