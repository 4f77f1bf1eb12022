#include "tests/support/scratch.h"

#include "archive/archivereader.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <functional>

using namespace archive;
using namespace scratch;

namespace {

// What is done to a file that holds an entry's bytes before it is compared with the entry.
struct Change
{
    const char *name;
    std::function<std::string(const std::string &)> apply;
    bool staysSame;
};

const Change kChanges[] = {
    {"untouched", [](const std::string &bytes) { return bytes; }, true},
    {"last byte changed",
     [](const std::string &bytes) {
         std::string changed = bytes;
         if (!changed.empty())
             changed.back() = static_cast<char>(changed.back() ^ 1);
         return changed;
     },
     false},
    {"first byte changed",
     [](const std::string &bytes) {
         std::string changed = bytes;
         if (!changed.empty())
             changed.front() = static_cast<char>(changed.front() ^ 0x80);
         return changed;
     },
     false},
    {"one byte longer", [](const std::string &bytes) { return bytes + "x"; }, false},
    {"one byte shorter",
     [](const std::string &bytes) { return bytes.empty() ? bytes : bytes.substr(1); }, false},
};

class CompareEntry : public ::testing::TestWithParam<const char *>
{
};

} // namespace

// Every file entry of archives from real writers (stored and deflated) compares as the same with
// its own bytes and as different with any change of them; a directory has no bytes to compare.
TEST_P(CompareEntry, SameOnlyForTheEntrysOwnBytes)
{
    const std::string archivePath = std::string(BRIXELLE_REAL_ARCHIVES) + "/" + GetParam();
    const ArchiveHandle reader(openArchive(u16(archivePath)));
    ASSERT_TRUE(reader);
    const std::string scratchDir = makeScratchDirectory();
    ArchiveEntry entry;
    describeEntry(reader.get(), -1, entry);
    const int count = entry.index;
    int files = 0;
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(describeEntry(reader.get(), i, entry), ArchiveResult::Ok);
        const std::string copy = scratchDir + "/copy";
        platform::File out = platform::File::create(u16(copy), platform::AttributeArchive);
        const ArchiveResult copied = copyEntry(reader.get(), i, out);
        out.close();
        if (entry.attributes & platform::AttributeDirectory) {
            platform::File existing = platform::File::openForReading(u16(copy));
            bool same = true;
            EXPECT_EQ(compareEntry(reader.get(), i, existing, same), ArchiveResult::NoFile);
            EXPECT_FALSE(same);
            continue;
        }
        ASSERT_EQ(copied, ArchiveResult::Ok);
        ++files;
        const std::string bytes = readFile(copy);
        for (const Change &change : kChanges) {
            const std::string changed = change.apply(bytes);
            if (changed == bytes && !change.staysSame)
                continue; // an empty file has no byte to change
            const std::string path = scratchDir + "/compared";
            writeFile(path, changed);
            platform::File existing = platform::File::openForReading(u16(path));
            ASSERT_TRUE(existing.isOpen());
            bool same = !change.staysSame;
            EXPECT_EQ(compareEntry(reader.get(), i, existing, same), ArchiveResult::Ok)
                << change.name;
            EXPECT_EQ(same, change.staysSame)
                << GetParam() << " entry " << i << ": " << change.name;
        }
    }
    EXPECT_GT(files, 0);
    removeTree(scratchDir);
}

INSTANTIATE_TEST_SUITE_P(RealWriters, CompareEntry,
                         ::testing::Values("infozip_stored.zip", "infozip_deflated.zip",
                                           "python_mixed.zip"));
