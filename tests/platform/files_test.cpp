/*
 * Checks the platform file layer against real files: each test of the shared fixture works in a
 * temporary directory of its own, writes through File or the free functions, and reads the outcome
 * back by path. Plain tests cover creation, attributes, times, seeking and calendar conversion. A
 * parameterised test then puts a read-only file or a link where an operation is about to act, and
 * looks at both the operation's result and what lies outside the directory. Cases that the system
 * cannot set up are skipped rather than failed.
 */
#include "testsandbox.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "tests/support/links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform;

namespace {

class Files : public testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so names such as new.txt or target
    // can be reused between tests without meeting leftovers.
    void SetUp() override { dir = testsandbox::makeTemporaryDirectory(); }
    void TearDown() override { testsandbox::removeTree(dir); }

    // Mixed separators, as the archive layer builds its paths.
    std::u16string path(const std::u16string &name) const { return dir + u"\\" + name; }

    // Gives an empty string both for an empty file and for one that cannot be opened, so a
    // comparison with non-empty text also proves that the file opened.
    std::string contents(const std::u16string &name) const
    {
        File file = File::openForReading(path(name));
        std::string out;
        char buffer[64];
        // Files longer than the 64-byte buffer take several passes; a count of zero or below ends
        // the loop, and only the bytes actually read are appended.
        for (long long got; file.isOpen() && (got = file.read(buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(got));
        return out;
    }

    // True only when the file was created and the whole text was written. The File is a local,
    // destroyed on return, before the caller looks at the result by path.
    bool make(const std::u16string &name, const std::string &text, std::uint32_t attributes = 0x20)
    {
        File file = File::create(path(name), attributes);
        return file.isOpen() && file.write(text.data(), text.size());
    }

    std::u16string dir;
};

// FileTime counts units of 100 nanoseconds, so adding 10000000 to this value moves it by one
// second.
constexpr FileTime kJune2021 = 132681474100000000ULL; // 2021-06-15 12:30:10 UTC

} // namespace

// The same table runs against the Linux backend and, under Wine, against the Windows one.
TEST_F(Files, CreateReplaceAndRefuseAsWindowsDoes)
{
    EXPECT_TRUE(make(u"new.txt", "first"));
    EXPECT_EQ(contents(u"new.txt"), "first");
    EXPECT_EQ(fileAttributes(path(u"new.txt")) & AttributeReadOnly, 0u);

    // Creating over an existing writable file replaces its content; it neither fails nor appends.
    EXPECT_TRUE(make(u"new.txt", "second, and longer"));
    EXPECT_EQ(contents(u"new.txt"), "second, and longer");

    // The text is written after the file was created read-only, so the handle that creates such a
    // file must still accept writes.
    EXPECT_TRUE(make(u"ro.txt", "kept", AttributeReadOnly | AttributeArchive));
    EXPECT_NE(fileAttributes(path(u"ro.txt")) & AttributeReadOnly, 0u);
    EXPECT_EQ(contents(u"ro.txt"), "kept");
    // Only a later create is refused, and it must fail before truncating anything: the content is
    // read again below.
    EXPECT_FALSE(File::create(path(u"ro.txt"), AttributeArchive).isOpen());
    EXPECT_EQ(contents(u"ro.txt"), "kept");

    ASSERT_TRUE(createDirectory(path(u"sub")));
    EXPECT_FALSE(createDirectory(path(u"sub")));
    EXPECT_NE(fileAttributes(path(u"sub")) & AttributeDirectory, 0u);
    EXPECT_FALSE(File::create(path(u"sub"), AttributeArchive).isOpen());
    // Parents are not made on the way: with no directory named missing, the child is refused.
    EXPECT_FALSE(createDirectory(path(u"missing\\child")));
    EXPECT_TRUE(make(u"sub/inner.txt", "inner"));
    // The separators are the reverse of those used to create the file, so both kinds must lead to
    // the same place in one path.
    EXPECT_TRUE(pathExists(dir + u"/sub\\inner.txt"));
    EXPECT_FALSE(pathExists(path(u"nothing")));
    EXPECT_EQ(fileAttributes(path(u"nothing")), kNoAttributes);
}

TEST_F(Files, TimesAreSetAndZeroLeavesATimeAlone)
{
    {
        File file = File::create(path(u"t.txt"), AttributeArchive);
        ASSERT_TRUE(file.write("x", 1));
        // The second argument is the access time and the third the modification time. They lie two
        // seconds and one second after the base value, so swapping them would show below.
        EXPECT_TRUE(file.setTimes(kJune2021, kJune2021 + 20000000, kJune2021 + 10000000));
    }
    FileTime access = 0;
    FileTime modification = 0;
    ASSERT_TRUE(fileTimes(path(u"t.txt"), access, modification));
    EXPECT_EQ(modification, kJune2021 + 10000000);
    EXPECT_EQ(access, kJune2021 + 20000000);
    {
        File file = File::create(path(u"u.txt"), AttributeArchive);
        // Zero means "do not change", not the earliest time there is.
        EXPECT_TRUE(file.setTimes(0, 0, kJune2021));
    }
    ASSERT_TRUE(fileTimes(path(u"u.txt"), access, modification));
    EXPECT_EQ(modification, kJune2021);
    // The untouched access time dates from the creation a moment ago, so it must be more than 365
    // days past the base value; a zero stored literally, or the modification time copied over,
    // would fall short.
    EXPECT_GT(access, kJune2021 + 10000000ULL * 3600 * 24 * 365);
}

TEST_F(Files, ReadSeekAndTell)
{
    ASSERT_TRUE(make(u"r.bin", "0123456789"));
    File file = File::openForReading(path(u"r.bin"));
    ASSERT_TRUE(file.isOpen());
    // Four back from the end of ten bytes is position 6, so the 8-byte read below returns only the
    // 4 that remain, and the next one returns 0 for the end of the file.
    ASSERT_TRUE(file.seek(-4, SeekOrigin::End));
    EXPECT_EQ(file.tell(), 6);
    char buffer[8] = {};
    EXPECT_EQ(file.read(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(file.read(buffer, sizeof buffer), 0);
    ASSERT_TRUE(file.seek(2, SeekOrigin::Begin));
    // Relative to the position just set: 2 + 1 = 3.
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
    // Two seconds in FileTime units. Comparing a difference keeps the check independent of the
    // machine's time zone.
    EXPECT_EQ(second - first, 20000000u);
    // 2020 is a leap year, so this day exists; the same day in 2021 is among the refused ones.
    ASSERT_TRUE(localTimeToFileTime(2020, 2, 29, 0, 0, 0, first));
    // Year, month, day, hour, minute, second: each row has one field just outside its range, or a
    // day that its month lacks.
    const int invalid[][6] = {{2021, 0, 15, 1, 1, 1}, {2021, 13, 1, 1, 1, 1},
                              {2021, 2, 29, 1, 1, 1}, {2021, 4, 31, 1, 1, 1},
                              {2021, 1, 0, 1, 1, 1},  {2021, 1, 1, 24, 0, 0},
                              {2021, 1, 1, 0, 60, 0}, {2021, 1, 1, 0, 0, 62}};
    for (const auto &t : invalid) {
        // Month and day as one number, 1301 for month 13; the last three rows all show 101, as
        // only their time of day is wrong.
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

namespace {

// What lies where an operation reads or writes: a read-only file, a link to a file outside the
// directory, or a link whose target does not exist.
enum class InTheWay { ReadOnlyFile, LinkToOutside, DanglingLink };
enum class Operation { RemoveFile, CopyOnto, ReplaceOnto, RemoveDirectory };

// The name becomes the suffix of the generated test's name, so it must be unique and hold no
// spaces or punctuation.
struct LinkCase
{
    const char *name;
    Operation operation;
    InTheWay inTheWay;
};

class FilesInTheWay : public Files, public testing::WithParamInterface<LinkCase>
{
protected:
    // A path as the system's own link functions take it.
    std::string utf8(const std::u16string &text) const
    {
        // Backslashes turn into slashes only where the platform does not itself treat them as
        // separators.
        std::string path = toUtf8(text);
        if (!backslashIsSeparator())
            std::replace(path.begin(), path.end(), '\\', '/');
        return path;
    }
};

} // namespace

// The promises that removal and installation rest on, on both systems: a read-only file is
// neither removed nor overwritten, and a link is taken as itself, never written or removed
// through.
TEST_P(FilesInTheWay, NeverThroughALinkNorOverAReadOnlyFile)
{
    const LinkCase c = GetParam();
    const std::u16string outside = path(u"outside");
    ASSERT_TRUE(createDirectory(outside));
    ASSERT_TRUE(make(u"outside\\precious.txt", "precious"));
    ASSERT_TRUE(make(u"new.txt", "new"));
    const std::u16string target = path(u"target");
    // Removing a directory needs a link of the directory kind, so this also selects what the link
    // points at.
    const bool toDirectory = c.operation == Operation::RemoveDirectory;
    switch (c.inTheWay) {
    case InTheWay::ReadOnlyFile:
        if (toDirectory)
            GTEST_SKIP() << "a directory has no read-only promise";
        ASSERT_TRUE(make(u"target", "kept", AttributeReadOnly | AttributeArchive));
        break;
    case InTheWay::LinkToOutside:
        if (!links::makeLink(utf8(target),
                             utf8(toDirectory ? outside : outside + u"\\precious.txt"),
                             toDirectory))
            GTEST_SKIP() << "this system makes no link here";
        break;
    case InTheWay::DanglingLink:
        // missing.txt is never created, so anything found there later was made through the link.
        if (!links::makeLink(utf8(target), utf8(outside + u"\\missing.txt"), toDirectory))
            GTEST_SKIP() << "this system makes no link here";
        break;
    }

    bool done = false;
    switch (c.operation) {
    case Operation::RemoveFile:
        done = removeFile(target);
        break;
    case Operation::CopyOnto:
        done = copyFile(path(u"new.txt"), target);
        break;
    case Operation::ReplaceOnto:
        done = replaceFile(path(u"new.txt"), target);
        break;
    case Operation::RemoveDirectory:
        done = removeDirectory(target);
        break;
    }

    // Nothing outside was touched, and nothing was made where a dangling link points.
    EXPECT_EQ(contents(u"outside\\precious.txt"), "precious");
    EXPECT_FALSE(pathExists(outside + u"\\missing.txt"));
    if (c.inTheWay == InTheWay::ReadOnlyFile) {
        EXPECT_FALSE(done);
        EXPECT_EQ(contents(u"target"), "kept");
        EXPECT_EQ(contents(u"new.txt"), "new"); // a refused replacement keeps its source
        return;
    }
    if (c.operation == Operation::RemoveFile || c.operation == Operation::RemoveDirectory) {
        // The link itself goes.
        EXPECT_TRUE(done);
        EXPECT_FALSE(links::isLink(utf8(target)));
        return;
    }
    // Written onto a link: refused, or the link replaced by a file of its own.
    if (done) {
        EXPECT_FALSE(links::isLink(utf8(target)));
        EXPECT_EQ(contents(u"target"), "new");
    }
}

// Eleven of the twelve combinations: a read-only file in the way of removing a directory is left
// out.
INSTANTIATE_TEST_SUITE_P(
    Platform, FilesInTheWay,
    testing::Values(
        LinkCase {"removeFileReadOnly", Operation::RemoveFile, InTheWay::ReadOnlyFile},
        LinkCase {"removeFileLink", Operation::RemoveFile, InTheWay::LinkToOutside},
        LinkCase {"removeFileDangling", Operation::RemoveFile, InTheWay::DanglingLink},
        LinkCase {"copyOntoReadOnly", Operation::CopyOnto, InTheWay::ReadOnlyFile},
        LinkCase {"copyOntoLink", Operation::CopyOnto, InTheWay::LinkToOutside},
        LinkCase {"copyOntoDangling", Operation::CopyOnto, InTheWay::DanglingLink},
        LinkCase {"replaceReadOnly", Operation::ReplaceOnto, InTheWay::ReadOnlyFile},
        LinkCase {"replaceLink", Operation::ReplaceOnto, InTheWay::LinkToOutside},
        LinkCase {"replaceDangling", Operation::ReplaceOnto, InTheWay::DanglingLink},
        LinkCase {"removeDirectoryLink", Operation::RemoveDirectory, InTheWay::LinkToOutside},
        LinkCase {"removeDirectoryDangling", Operation::RemoveDirectory, InTheWay::DanglingLink}),
    [](const testing::TestParamInfo<LinkCase> &info) { return std::string(info.param.name); });
