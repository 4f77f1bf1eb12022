#include "tests/support/scratch.h"

// Links made with the POSIX calls and a shell: for the systems where anyone can make a link.
#include "archive/archivereader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

using namespace archive;
using namespace scratch;

// A link below the base directory, to a directory or in place of the file, is never written
// through and stays as it was.
TEST(Links, NothingIsWrittenThroughALinkBelowTheBase)
{
    const std::string scratch = makeScratchDirectory();
    const std::string base = scratch + "/base";
    const auto extract = [](ArchiveReader *reader, int index) {
        ArchiveEntry entry;
        const ArchiveResult described = describeEntry(reader, index, entry);
        return described == ArchiveResult::Ok ? extractEntry(reader, index, entry.name) : described;
    };
    const std::string outside = scratch + "/outside";
    const struct
    {
        const char *link; // below the base
        const char *target; // what the link points at
        int index; // of zip64.zip: 0 first.txt, 1 dir/second.bin
    } cases[] = {
        {"dir", "outside", 1},
        {"first.txt", "outside/first.txt", 0},
        {"dangling", "outside/none", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        run("rm -rf '" + base + "' '" + outside + "' && mkdir -p '" + base + "' '" + outside
            + "' && echo keep > '" + outside + "/first.txt' && ln -s '" + scratch + "/" + c.target
            + "' '" + base + "/" + c.link + "'");
        ArchiveReader *reader =
            openArchive(u16(std::string(BRIXELLE_ARCHIVE_FIXTURES) + "/zip64.zip"));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader, u16(base));
        if (c.index >= 0)
            EXPECT_EQ(extract(reader, c.index), ArchiveResult::NoFile);
        else
            EXPECT_EQ(extractEntry(reader, 1, u"dangling/x/second.bin"), ArchiveResult::NoFile);
        EXPECT_EQ(run("test -L '" + base + "/" + c.link + "'"), 0);
        EXPECT_EQ(run("ls -A '" + outside + "' | tr '\\n' ' ' | grep -qx 'first.txt '"), 0);
        EXPECT_EQ(readFile(outside + "/first.txt"), "keep\n");
        closeArchive(reader);
    }
    removeTree(scratch);
}

// While a folder's files unpack, another process keeps swapping the folder for a link to a
// directory outside the base and back. Whatever the timing, nothing may land outside.
TEST(LinkRace, AFolderSwappedForALinkIsNeverFollowed)
{
    const std::string scratch = makeScratchDirectory();
    const std::string base = scratch + "/base";
    const std::string outside = scratch + "/outside";
    run("mkdir -p '" + base + "/d' '" + outside + "'");
    const std::string folder = base + "/d";
    const std::string moved = base + "/d.real";

    int unpacked = 0; // over all rounds: some files must have landed, inside the base
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const ArchiveHandle reader(
            openArchive(u16(std::string(BRIXELLE_ARCHIVE_FIXTURES) + "/one_folder.zip")));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader.get(), u16(base));
        std::atomic<bool> done {false};
        std::atomic<int> swaps {0};
        std::thread attacker([&] {
            while (!done) {
                if (std::rename(folder.c_str(), moved.c_str()) != 0)
                    continue;
                if (symlink(outside.c_str(), folder.c_str()) == 0) {
                    std::this_thread::yield();
                    unlink(folder.c_str());
                }
                std::rename(moved.c_str(), folder.c_str());
                ++swaps;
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
        EXPECT_GT(swaps, 0);
        EXPECT_EQ(run("test -z \"$(ls -A '" + outside + "')\""), 0) << "files landed outside";
        run("rm -rf '" + base + "' && mkdir -p '" + folder + "'");
    }
    EXPECT_GT(unpacked, 0);
    removeTree(scratch);
}
