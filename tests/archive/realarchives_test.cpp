#include "tests/support/scratch.h"

#include "archive/archivereader.h"

#include <gtest/gtest.h>

using namespace archive;
using namespace scratch;

namespace {

// A source tree with what a library holds: stored and deflated files, nested directories, an
// empty file, a UTF-8 name and a read-only file, each with a known time.
void makeSourceTree(const std::string &dir)
{
    run("mkdir -p '" + dir + "/icons/sub' '" + dir + "/empty_dir'");
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += "brick " + std::to_string(i) + "\n";
    writeFile(dir + "/base_bricks.db", big);
    writeFile(dir + "/icons/bx_lister_16a.bmp",
              std::string("BM\x00\x01\xff\xfe", 6) + big.substr(0, 999));
    writeFile(dir + "/icons/sub/deep.txt", "deep");
    writeFile(dir + "/empty.txt", "");
    writeFile(dir + "/Zi\xC3\xBC\xE5\x90\x8D.txt", "utf-8 name");
    writeFile(dir + "/readonly.txt", "do not change");
    run("chmod 444 '" + dir + "/readonly.txt'");
}

// Reading the tree (the comparison after each extraction) moves access times on; every archive
// is made from the same times.
void resetTimes(const std::string &dir)
{
    run("cd '" + dir + "' && find . -exec touch -d '2020-03-04 05:06:08' {} +");
}

struct Maker
{
    const char *name;
    const char *command; // run in the source tree, writing $OUT
};

} // namespace

TEST(RealArchives, ExtractByteExactWithModesAndTimes)
{
    const Maker makers[] = {
        {"zip deflated", "zip -q -r \"$OUT\" ."},
        {"zip stored", "zip -q -0 -r \"$OUT\" ."},
        {"python zipfile",
         "python3 -c \"import os,sys,zipfile\n"
         "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
         "for d,ds,fs in os.walk('.'):\n"
         "  for n in ds: z.write(os.path.join(d,n))\n"
         "  for n in fs: z.write(os.path.join(d,n), compress_type=zipfile.ZIP_STORED if "
         "n.endswith('.txt') else zipfile.ZIP_DEFLATED)\n"
         "z.close()\" \"$OUT\""},
    };
    const std::string scratch = makeScratchDirectory();
    const std::string source = scratch + "/source";
    makeSourceTree(source);
    for (const Maker &maker : makers) {
        SCOPED_TRACE(maker.name);
        const std::string zip = scratch + "/library.zip";
        const std::string target = scratch + "/target";
        run("rm -rf '" + zip + "' '" + target + "'");
        resetTimes(source);
        ASSERT_EQ(run("cd '" + source + "' && export OUT='" + zip + "' && " + maker.command), 0);

        ArchiveReader *reader = openArchive(u16(zip));
        ASSERT_TRUE(reader);
        setBaseDirectory(reader, u16(target));
        ArchiveEntry entry;
        ASSERT_EQ(describeEntry(reader, -1, entry), ArchiveResult::Ok);
        const int count = entry.index;
        EXPECT_GE(count, 7);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(describeEntry(reader, i, entry), ArchiveResult::Ok);
            EXPECT_EQ(extractEntry(reader, i, entry.name), ArchiveResult::Ok) << i;
        }
        closeArchive(reader);

        for (const char *file : {"base_bricks.db", "icons/bx_lister_16a.bmp", "empty.txt",
                                 "readonly.txt", "Zi\xC3\xBC\xE5\x90\x8D.txt"}) {
            SCOPED_TRACE(file);
            const struct stat in = statOf(source + "/" + file);
            const struct stat out = statOf(target + "/" + file);
            EXPECT_EQ(out.st_mtime, in.st_mtime);
            EXPECT_EQ((out.st_mode & 0222) == 0, (in.st_mode & 0222) == 0);
        }
        EXPECT_TRUE(S_ISDIR(statOf(target + "/empty_dir").st_mode));
        // Info-ZIP also records the access time.
        if (std::string(maker.name).rfind("zip", 0) == 0) {
            EXPECT_EQ(statOf(target + "/empty.txt").st_atime,
                      statOf(source + "/empty.txt").st_mtime);
        }
        // Last, as reading the files moves their access times.
        EXPECT_EQ(run("diff -r '" + source + "' '" + target + "'"), 0);
    }
    removeTree(scratch);
}
