#include "platform/directory.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

long openDescriptors()
{
    return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
}

std::string contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// More files than the reaper keeps waiting, so that some are let go at once: every name holds
// its new file, and once the reaper is gone no old file is held open.
TEST(ReplacedFileReaper, EveryOldFileIsLetGoAndEveryNewOneStays)
{
    char pattern[] = "/tmp/reaper-XXXXXX";
    const fs::path dir = mkdtemp(pattern);
    constexpr int kFiles = 300;
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(dir / std::to_string(i)) << std::string(100000, 'o');
    const long before = openDescriptors();
    {
        platform::ReplacedFileReaper reaper;
        const platform::Directory directory = platform::Directory::open(platform::fromUtf8(dir));
        ASSERT_TRUE(directory.isOpen());
        for (int i = 0; i < kFiles; ++i) {
            const std::u16string name = platform::fromUtf8(std::to_string(i));
            std::u16string writtenAs;
            platform::File file = directory.createFile(name, 0, writtenAs);
            ASSERT_TRUE(file.isOpen()) << i;
            ASSERT_TRUE(file.write("new", 3));
            file.close();
            ASSERT_TRUE(directory.commitFile(writtenAs, name, &reaper)) << i;
        }
    }
    EXPECT_EQ(openDescriptors(), before);
    for (int i = 0; i < kFiles; ++i)
        EXPECT_EQ(contents(dir / std::to_string(i)), "new") << i;
    fs::remove_all(dir);
}
