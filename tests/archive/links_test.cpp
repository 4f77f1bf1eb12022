#include "tests/support/links.h"
#include "tests/support/scratch.h"

#include "archive/archivereader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

using namespace archive;
using namespace scratch;

namespace {

std::string fixture(const char *name)
{
    return std::string(BRIXELLE_ARCHIVE_FIXTURES) + "/" + name;
}

} // namespace

// A link below the base directory, to a directory or in place of the file, is never written
// through and stays as it was.
TEST(Links, NothingIsWrittenThroughALinkBelowTheBase)
{
    const std::string scratch = makeScratchDirectory();
    const std::string base = scratch + "/base";
    const std::string outside = scratch + "/outside";
    const auto extract = [](ArchiveReader *reader, int index) {
        ArchiveEntry entry;
        const ArchiveResult described = describeEntry(reader, index, entry);
        return described == ArchiveResult::Ok ? extractEntry(reader, index, entry.name) : described;
    };
    const struct
    {
        const char *link; // below the base
        const char *target; // what the link points at
        bool toDirectory;
        int index; // of zip64.zip: 0 first.txt, 1 dir/second.bin
    } cases[] = {
        {"dir", "outside", true, 1},
        {"first.txt", "outside/first.txt", false, 0},
        {"dangling", "outside/none", true, -1},
    };
    int tried = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        removeTree(base);
        removeTree(outside);
        makeDirectories(base);
        makeDirectories(outside);
        writeFile(outside + "/first.txt", "keep\n");
        const std::string link = base + "/" + c.link;
        if (!links::makeLink(link, scratch + "/" + c.target, c.toDirectory))
            continue; // Windows makes links to files only in developer mode, Wine none at all
        ++tried;
        const ArchiveHandle reader(openArchive(u16(fixture("zip64.zip"))));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader.get(), u16(base));
        if (c.index >= 0)
            EXPECT_EQ(extract(reader.get(), c.index), ArchiveResult::NoFile);
        else
            EXPECT_EQ(extractEntry(reader.get(), 1, u"dangling/x/second.bin"),
                      ArchiveResult::NoFile);
        EXPECT_TRUE(links::isLink(link));
        EXPECT_EQ(listDirectory(outside), std::vector<std::string> {"first.txt"});
        EXPECT_EQ(readFile(outside + "/first.txt"), "keep\n");
        links::removeLink(link);
    }
    removeTree(scratch);
    if (tried == 0)
        GTEST_SKIP() << "this system makes no links";
}

// While a folder's files unpack, another thread keeps swapping the folder for a link to a
// directory outside the base and back. Whatever the timing, nothing may land outside.
TEST(LinkRace, AFolderSwappedForALinkIsNeverFollowed)
{
    namespace fs = std::filesystem;
    const std::string scratch = makeScratchDirectory();
    const std::string base = scratch + "/base";
    const std::string outside = scratch + "/outside";
    const std::string folder = base + "/d";
    const std::string moved = base + "/d.real";
    makeDirectories(folder);
    makeDirectories(outside);
    if (!links::makeLink(base + "/probe", outside, true)) {
        removeTree(scratch);
        GTEST_SKIP() << "this system makes no links to directories";
    }
    links::removeLink(base + "/probe");

    // Over all rounds: the attack ran, and some files landed, inside the base.
    int swaps = 0;
    int unpacked = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const ArchiveHandle reader(openArchive(u16(fixture("one_folder.zip"))));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader.get(), u16(base));
        std::atomic<bool> done {false};
        std::atomic<int> roundSwaps {0};
        std::thread attacker([&] {
            std::error_code failed;
            while (!done) {
                // Windows refuses to move a folder that the reader holds open; then it retries.
                fs::rename(fs::u8path(folder), fs::u8path(moved), failed);
                if (failed)
                    continue;
                if (links::makeLink(folder, outside, true)) {
                    std::this_thread::yield();
                    links::removeLink(folder);
                }
                fs::rename(fs::u8path(moved), fs::u8path(folder), failed);
                ++roundSwaps;
                // Leave the real folder in place for a varying while, or on a machine where
                // this thread has a core to itself the reader would never find it there.
                std::this_thread::sleep_for(std::chrono::microseconds(roundSwaps % 8 * 25));
            }
        });
        ArchiveEntry entry;
        describeEntry(reader.get(), -1, entry);
        const int count = entry.index;
        for (int i = 0; i < count; ++i) {
            if (describeEntry(reader.get(), i, entry) == ArchiveResult::Ok
                && extractEntry(reader.get(), i, entry.name) == ArchiveResult::Ok)
                ++unpacked;
        }
        done = true;
        attacker.join();
        swaps += roundSwaps;
        EXPECT_TRUE(listDirectory(outside).empty()) << "files landed outside";
        removeTree(base);
        makeDirectories(folder);
    }
    EXPECT_GT(swaps, 0);
    EXPECT_GT(unpacked, 0);
    removeTree(scratch);
}
