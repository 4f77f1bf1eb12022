#include "testsandbox.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

class Files : public testing::Test
{
protected:
    void SetUp() override { dir = testsandbox::makeTemporaryDirectory(); }
    void TearDown() override { testsandbox::removeTree(dir); }

    // Mixed separators, as the archive layer builds its paths.
    std::u16string path(const std::u16string &name) const { return dir + u"\\" + name; }

    std::string contents(const std::u16string &name) const
    {
        File file = File::openForReading(path(name));
        std::string out;
        char buffer[64];
        for (long long got; file.isOpen() && (got = file.read(buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(got));
        return out;
    }

    bool make(const std::u16string &name, const std::string &text, std::uint32_t attributes = 0x20)
    {
        File file = File::create(path(name), attributes);
        return file.isOpen() && file.write(text.data(), text.size());
    }

    std::u16string dir;
};

constexpr FileTime kJune2021 = 132681474100000000ULL; // 2021-06-15 12:30:10 UTC

} // namespace

// The same table runs against the Linux backend and, under Wine, against the Windows one.
TEST_F(Files, CreateReplaceAndRefuseAsWindowsDoes)
{
    EXPECT_TRUE(make(u"new.txt", "first"));
    EXPECT_EQ(contents(u"new.txt"), "first");
    EXPECT_EQ(fileAttributes(path(u"new.txt")) & AttributeReadOnly, 0u);

    EXPECT_TRUE(make(u"new.txt", "second, and longer"));
    EXPECT_EQ(contents(u"new.txt"), "second, and longer");

    EXPECT_TRUE(make(u"ro.txt", "kept", AttributeReadOnly | AttributeArchive));
    EXPECT_NE(fileAttributes(path(u"ro.txt")) & AttributeReadOnly, 0u);
    EXPECT_EQ(contents(u"ro.txt"), "kept");
    EXPECT_FALSE(File::create(path(u"ro.txt"), AttributeArchive).isOpen());
    EXPECT_EQ(contents(u"ro.txt"), "kept");

    ASSERT_TRUE(createDirectory(path(u"sub")));
    EXPECT_FALSE(createDirectory(path(u"sub")));
    EXPECT_NE(fileAttributes(path(u"sub")) & AttributeDirectory, 0u);
    EXPECT_FALSE(File::create(path(u"sub"), AttributeArchive).isOpen());
    EXPECT_FALSE(createDirectory(path(u"missing\\child")));
    EXPECT_TRUE(make(u"sub/inner.txt", "inner"));
    EXPECT_TRUE(pathExists(dir + u"/sub\\inner.txt"));
    EXPECT_FALSE(pathExists(path(u"nothing")));
    EXPECT_EQ(fileAttributes(path(u"nothing")), kNoAttributes);
}

TEST_F(Files, TimesAreSetAndZeroLeavesATimeAlone)
{
    {
        File file = File::create(path(u"t.txt"), AttributeArchive);
        ASSERT_TRUE(file.write("x", 1));
        EXPECT_TRUE(file.setTimes(kJune2021, kJune2021 + 20000000, kJune2021 + 10000000));
    }
    FileTime access = 0;
    FileTime modification = 0;
    ASSERT_TRUE(fileTimes(path(u"t.txt"), access, modification));
    EXPECT_EQ(modification, kJune2021 + 10000000);
    EXPECT_EQ(access, kJune2021 + 20000000);
    {
        File file = File::create(path(u"u.txt"), AttributeArchive);
        EXPECT_TRUE(file.setTimes(0, 0, kJune2021));
    }
    ASSERT_TRUE(fileTimes(path(u"u.txt"), access, modification));
    EXPECT_EQ(modification, kJune2021);
    EXPECT_GT(access, kJune2021 + 10000000ULL * 3600 * 24 * 365);
}

TEST_F(Files, ReadSeekAndTell)
{
    ASSERT_TRUE(make(u"r.bin", "0123456789"));
    File file = File::openForReading(path(u"r.bin"));
    ASSERT_TRUE(file.isOpen());
    ASSERT_TRUE(file.seek(-4, SeekOrigin::End));
    EXPECT_EQ(file.tell(), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.read(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);
    ASSERT_TRUE(file.seek(2, SeekOrigin::Begin));
    ASSERT_TRUE(file.seek(1, SeekOrigin::Current));
    EXPECT_EQ(file.tell(), 3);
    EXPECT_FALSE(File::openForReading(path(u"absent")).isOpen());
}

TEST(LocalTime, InvalidCalendarTimesAreRefused)
{
    FileTime first = 0;
    FileTime second = 0;
    ASSERT_TRUE(localTimeToFileTime(2021, 6, 15, 14, 30, 8, first));
    ASSERT_TRUE(localTimeToFileTime(2021, 6, 15, 14, 30, 10, second));
    EXPECT_EQ(second - first, 20000000u);
    ASSERT_TRUE(localTimeToFileTime(2020, 2, 29, 0, 0, 0, first));
    const int invalid[][6] = {{2021, 0, 15, 1, 1, 1}, {2021, 13, 1, 1, 1, 1},
                              {2021, 2, 29, 1, 1, 1}, {2021, 4, 31, 1, 1, 1},
                              {2021, 1, 0, 1, 1, 1},  {2021, 1, 1, 24, 0, 0},
                              {2021, 1, 1, 0, 60, 0}, {2021, 1, 1, 0, 0, 62}};
    for (const auto &t : invalid) {
        SCOPED_TRACE(t[1] * 100 + t[2]);
        FileTime result = 7;
        EXPECT_FALSE(localTimeToFileTime(t[0], t[1], t[2], t[3], t[4], t[5], result));
    }
}

TEST(CurrentDirectory, IsAnExistingDirectory)
{
    const std::u16string cwd = currentDirectory();
    ASSERT_FALSE(cwd.empty());
    EXPECT_NE(fileAttributes(cwd) & AttributeDirectory, 0u);
}
