#include "tests/support/scratch.h"

#include "archive/archivereader.h"
#include "platform/files.h"

#include <gtest/gtest.h>

using namespace archive;
using namespace scratch;

namespace {
// 2020-03-04 05:06:08 UTC, the time of every file of the source tree.
constexpr long long kSourceTime = 1583298368;

// The same calendar time as a DOS time, which is read in the local zone.
long long dosSourceTime()
{
    platform::FileTime time = 0;
    platform::localTimeToFileTime(2020, 3, 4, 5, 6, 8, time);
    return static_cast<long long>((time - 116444736000000000ULL) / 10000000ULL);
}
} // namespace

// Archives that real writers made at build time of a known tree: every entry lands byte for
// byte, with its read-only state and time.
TEST(RealArchives, ExtractByteExactWithModesAndTimes)
{
    const std::string fixtures = BRIXELLE_REAL_ARCHIVES;
    const std::string source = fixtures + "/source";
    const std::vector<std::string> sourceTree = listTree(source);
    ASSERT_GE(sourceTree.size(), 9u);
    const struct
    {
        const char *archiveName;
        long long time; // of every file unpacked
    } archives[] = {
        {"infozip_deflated.zip", kSourceTime},
        {"infozip_stored.zip", kSourceTime},
        {"python_mixed.zip", dosSourceTime()}, // no timestamp field
    };
    for (const auto &[archiveName, time] : archives) {
        SCOPED_TRACE(archiveName);
        const std::string scratch = makeScratchDirectory();
        const std::string target = scratch + "/target";
        const ArchiveHandle reader(openArchive(u16(fixtures + "/" + archiveName)));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader.get(), u16(target));
        ArchiveEntry entry;
        ASSERT_EQ(describeEntry(reader.get(), -1, entry), ArchiveResult::Ok);
        const int count = entry.index;
        EXPECT_GE(count, 7);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(describeEntry(reader.get(), i, entry), ArchiveResult::Ok);
            EXPECT_EQ(extractEntry(reader.get(), i, entry.name), ArchiveResult::Ok) << i;
        }

        // Info-ZIP also records the access time: looked at before reading moves it on.
        if (std::string(archiveName).rfind("infozip", 0) == 0) {
            EXPECT_EQ(infoOf(target + "/empty.txt").accessed, kSourceTime);
        }
        EXPECT_EQ(listTree(target), sourceTree);
        for (const std::string &path : sourceTree) {
            SCOPED_TRACE(path);
            const FileInfo in = infoOf(source + "/" + path);
            const FileInfo out = infoOf(target + "/" + path);
            EXPECT_EQ(out.isDirectory, in.isDirectory);
            if (in.isDirectory)
                continue;
            EXPECT_EQ(readFile(target + "/" + path), readFile(source + "/" + path));
            EXPECT_EQ(out.readOnly, in.readOnly);
            EXPECT_EQ(out.modified, time);
        }
        removeTree(scratch);
    }
}
