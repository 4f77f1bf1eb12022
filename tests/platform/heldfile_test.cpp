// A file checked and then used is read through one held handle, and the library for all users is
// a folder only administrators write: both read back from the file system, on both backends.
#include "testsandbox.h"

#include "platform/files.h"
#include "platform/machinedirectory.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "tests/support/access.h"
#include "tests/support/links.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

using namespace platform;

namespace {

class Held : public testing::Test
{
public:
    void SetUp() override { dir = testsandbox::makeTemporaryDirectory(); }
    void TearDown() override { testsandbox::removeTree(dir); }

    std::u16string path(const std::u16string &name) const { return dir + u"/" + name; }

    bool make(const std::u16string &name, const std::string &text) const
    {
        File file = File::create(path(name), AttributeArchive);
        return file.isOpen() && file.write(text.data(), text.size());
    }

    static std::string readFrom(File &file)
    {
        std::string out;
        char buffer[64];
        std::uint64_t offset = 0;
        for (long long got; (got = file.readAt(offset, buffer, sizeof buffer)) > 0;
             offset += static_cast<std::uint64_t>(got))
            out.append(buffer, static_cast<std::size_t>(got));
        return out;
    }

    std::string contents(const std::u16string &name) const
    {
        File file = File::openForReading(path(name));
        return file.isOpen() ? readFrom(file) : std::string("(none)");
    }

    std::u16string dir;
};

// A row's name as GoogleTest takes one: letters and digits only.
std::string rowName(const char *name)
{
    std::string out;
    for (const char *c = name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            out += *c;
        else if (!out.empty() && out.back() != '_')
            out += '_';
    }
    return out;
}

// What a test row stages in the place of the file; false when this system cannot stage it.
struct HeldCase
{
    const char *name;
    std::function<bool(Held &, const std::u16string &target)> stage;
    bool opens;
};

const HeldCase kHeldCases[] = {
    {"a regular file of ours", [](Held &, const std::u16string &) { return true; }, true},
    {"writable by everyone: opened, and no longer so",
     [](Held &, const std::u16string &target) { return fileaccess::letEveryoneWrite(target); },
     true},
    {"another user's",
     [](Held &, const std::u16string &target) { return fileaccess::giveToAnotherUser(target); },
     false},
    {"a link to a regular file",
     [](Held &test, const std::u16string &target) {
         return removeFile(target)
             && links::makeLink(toUtf8(target), toUtf8(test.path(u"real")), false);
     },
     false},
    {"a directory",
     [](Held &, const std::u16string &target) {
         return removeFile(target) && createDirectory(target);
     },
     false},
    {"missing", [](Held &, const std::u16string &target) { return removeFile(target); }, false},
};

class HeldTable : public Held, public testing::WithParamInterface<HeldCase>
{
};

} // namespace

TEST_P(HeldTable, OpensOnlyARegularFileThatNoOneElseMayChange)
{
    const HeldCase &row = GetParam();
    const std::u16string target = path(u"download.bin");
    ASSERT_TRUE(make(u"real", "the real bytes"));
    ASSERT_TRUE(make(u"download.bin", "checked bytes"));
    if (!row.stage(*this, target))
        GTEST_SKIP() << "this system cannot stage it";
    std::u16string why;
    File held = File::openHeld(target, why);
    EXPECT_EQ(held.isOpen(), row.opens) << toUtf8(why);
    EXPECT_EQ(why.empty(), row.opens) << toUtf8(why);
    if (held.isOpen()) {
        EXPECT_EQ(readFrom(held), "checked bytes");
        // Nobody but the owner may open it to write from here on.
        const std::string stored = fileaccess::storedAccess(target);
        if (!backslashIsSeparator()) {
            EXPECT_EQ(stored, "file 0644, ours");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldTable, testing::ValuesIn(kHeldCases),
                         [](const testing::TestParamInfo<HeldCase> &info) {
                             return rowName(info.param.name);
                         });

// Whoever can write the folder swaps the file, renames another over it, or replaces it in place,
// while it is held: the held handle still gives the checked bytes, and so does a copy made from
// it. Windows refuses every one of those while the handle is open.
TEST_F(Held, WhatIsReadThroughTheHandleIsWhatWasChecked)
{
    const std::function<bool(Held &)> swaps[] = {
        [](Held &t) {
            return t.make(u"swapped", "planted") && replaceFile(t.path(u"swapped"), t.path(u"f"));
        },
        [](Held &t) { return removeFile(t.path(u"f")) && t.make(u"f", "planted"); },
        [](Held &t) { return t.make(u"f", "planted"); },
    };
    for (const auto &swap : swaps) {
        ASSERT_TRUE(make(u"f", "checked bytes"));
        std::u16string why;
        File held = File::openHeld(path(u"f"), why);
        ASSERT_TRUE(held.isOpen()) << toUtf8(why);
        ASSERT_EQ(readFrom(held), "checked bytes");
        const bool swapped = swap(*this);
        if (backslashIsSeparator()) {
            EXPECT_FALSE(swapped) << "the held file was changed: " << contents(u"f");
        }
        EXPECT_EQ(readFrom(held), "checked bytes");
        ASSERT_TRUE(copyOpenFile(held, path(u"copy")));
        EXPECT_EQ(contents(u"copy"), "checked bytes");
        held.close();
        removeFile(path(u"f"));
        removeFile(path(u"swapped"));
    }
    // A handle already read to its end is copied from its start all the same.
    ASSERT_TRUE(make(u"f", "whole"));
    std::u16string why;
    File held = File::openHeld(path(u"f"), why);
    char rest[16];
    ASSERT_EQ(held.read(rest, sizeof rest), 5);
    ASSERT_TRUE(copyOpenFile(held, path(u"copy")));
    EXPECT_EQ(contents(u"copy"), "whole");
    EXPECT_FALSE(copyOpenFile(held, path(u"missing/copy")));
    EXPECT_FALSE(testsandbox::fileExists(path(u"missing/copy")));
}

namespace {
struct MachineDirectoryCase
{
    const char *name;
    std::function<bool(Held &, const std::u16string &target)> stage;
    bool prepared; // otherwise refused, and what was in its place stays
};

const MachineDirectoryCase kMachineDirectoryCases[] = {
    {"missing, with its parent", [](Held &, const std::u16string &) { return true; }, true},
    {"made before by anyone's rules",
     [](Held &, const std::u16string &target) {
         return createDirectory(target.substr(0, target.rfind(u'/'))) && createDirectory(target);
     },
     true},
    {"writable by everyone",
     [](Held &, const std::u16string &target) {
         return createDirectory(target.substr(0, target.rfind(u'/'))) && createDirectory(target)
             && fileaccess::letEveryoneWrite(target);
     },
     true},
    {"another user's",
     [](Held &, const std::u16string &target) {
         return createDirectory(target.substr(0, target.rfind(u'/'))) && createDirectory(target)
             && fileaccess::giveToAnotherUser(target);
     },
     false},
    {"a file in its place",
     [](Held &test, const std::u16string &) {
         return createDirectory(test.path(u"Public")) && test.make(u"Public/Brixelle", "a file");
     },
     false},
    {"a link to another folder",
     [](Held &test, const std::u16string &target) {
         return createDirectory(test.path(u"Public")) && createDirectory(test.path(u"elsewhere"))
             && links::makeLink(toUtf8(target), toUtf8(test.path(u"elsewhere")), true);
     },
     false},
};
class MachineDirectoryTable : public Held, public testing::WithParamInterface<MachineDirectoryCase>
{
};

} // namespace

TEST_P(MachineDirectoryTable, ReadByAllAndWrittenByAdministratorsOnly)
{
    const MachineDirectoryCase &row = GetParam();
    const std::u16string target = path(u"Public/Brixelle");
    if (!row.stage(*this, target))
        GTEST_SKIP() << "this system cannot stage it";
    const std::string before = fileaccess::storedAccess(target);
    const std::string elsewhere = fileaccess::storedAccess(path(u"elsewhere"));
    std::u16string why;
    EXPECT_EQ(prepareMachineDirectory(target, why), row.prepared) << toUtf8(why);
    EXPECT_EQ(why.empty(), row.prepared) << toUtf8(why);
    if (!row.prepared) {
        EXPECT_EQ(fileaccess::storedAccess(target), before);
    } else if (fileaccess::systemKeepsAccess()) {
        EXPECT_EQ(fileaccess::storedAccess(target), fileaccess::machineDirectoryAccess());
    } else {
        EXPECT_EQ(fileaccess::canonicalAccess(machineDirectorySecurity()),
                  fileaccess::machineDirectoryAccess());
    }
    if (row.prepared) {
        EXPECT_FALSE(fileaccess::othersMayWrite(target)) << fileaccess::storedAccess(target);
    }
    EXPECT_EQ(fileaccess::storedAccess(path(u"elsewhere")), elsewhere);
    links::removeLink(toUtf8(target));
}

INSTANTIATE_TEST_SUITE_P(Cases, MachineDirectoryTable, testing::ValuesIn(kMachineDirectoryCases),
                         [](const testing::TestParamInfo<MachineDirectoryCase> &info) {
                             return rowName(info.param.name);
                         });
