#include "platform/directory.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "tests/support/access.h"
#include "tests/support/links.h"
#include "testsandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// What an elevated run takes as its own, on both systems: a folder or file found where the setup
// makes one is used only when this account owns it, never another user's or a link, and nothing
// is written or deleted through what is refused.
namespace {

namespace fs = std::filesystem;
using platform::fromUtf8;
using platform::toUtf8;

class OwnFolders : public ::testing::Test
{
protected:
    void SetUp() override { base = toUtf8(testsandbox::makeTemporaryDirectory()); }
    void TearDown() override { testsandbox::removeTree(fromUtf8(base)); }

    std::string at(const std::string &name) const { return base + "/" + name; }
    static void write(const std::string &path, const std::string &text)
    {
        std::ofstream(fs::u8path(path), std::ios::binary) << text;
    }
    static std::string read(const std::string &path)
    {
        std::ifstream in(fs::u8path(path), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Every entry below path, so that anything written through a refused folder shows.
    static std::set<std::string> entriesBelow(const std::string &path)
    {
        std::set<std::string> names;
        std::error_code error;
        for (fs::recursive_directory_iterator it(fs::u8path(path), error), end; !error && it != end;
             it.increment(error))
            names.insert(it->path().lexically_relative(fs::u8path(path)).generic_u8string());
        return names;
    }
    // A folder holding a file and a sub-folder with a file: what another user may leave.
    static void makeTree(const std::string &path)
    {
        fs::create_directories(fs::u8path(path + "/sub"));
        write(path + "/kept.txt", "kept");
        write(path + "/sub/deep.txt", "deep");
    }

    std::string base;
};

const std::set<std::string> kTree = {"kept.txt", "sub", "sub/deep.txt"};

enum class Planted { AnotherUsersFolder, LinkToAFolder, File };

struct PlantedCase
{
    const char *what;
    Planted planted;
    const char16_t *told; // what the refusal must say
};

// Puts what the case names at path; false (with the test skipped) where this system cannot.
bool plant(const PlantedCase &c, const std::string &path, const std::string &elsewhere)
{
    switch (c.planted) {
    case Planted::AnotherUsersFolder:
        fs::create_directories(fs::u8path(path));
        std::ofstream(fs::u8path(path + "/planted.txt")) << "planted";
        return fileaccess::giveToAnotherUser(platform::fromUtf8(path));
    case Planted::LinkToAFolder:
        return links::makeLink(path, elsewhere, true);
    case Planted::File:
        std::ofstream(fs::u8path(path)) << "planted";
        return true;
    }
    return false;
}

const PlantedCase kPlanted[] = {
    {"another user's folder", Planted::AnotherUsersFolder, u"belongs to another user"},
    {"a link or junction to a folder", Planted::LinkToAFolder, u"is a link"},
    {"a file", Planted::File, u"is not a"},
};

} // namespace

TEST_F(OwnFolders, PrivateTemporaryDirectoryPlantedBeforehandIsRefused)
{
    const std::u16string made = platform::privateTemporaryDirectory(fromUtf8(base));
    ASSERT_FALSE(made.empty());
    const std::string name = toUtf8(made.substr(made.find_last_of(u"\\/") + 1));
    const std::string place = at(name);
    const std::string elsewhere = at("elsewhere");
    for (const PlantedCase &c : kPlanted) {
        SCOPED_TRACE(c.what);
        testsandbox::removeTree(fromUtf8(place));
        testsandbox::removeTree(fromUtf8(elsewhere));
        fs::create_directories(fs::u8path(elsewhere));
        if (!plant(c, place, elsewhere)) {
            std::cout << "skipped: this system cannot stage " << c.what << "\n";
            continue;
        }
        std::u16string why;
        EXPECT_TRUE(platform::privateTemporaryDirectory(fromUtf8(base), why).empty());
        EXPECT_NE(why.find(c.told), std::u16string::npos) << toUtf8(why);
        EXPECT_NE(why.find(fromUtf8(name)), std::u16string::npos) << "names what it found";
        EXPECT_TRUE(entriesBelow(elsewhere).empty()) << "nothing made where the link leads";
        if (c.planted == Planted::AnotherUsersFolder) {
            EXPECT_EQ(entriesBelow(place), std::set<std::string> {"planted.txt"});
        }
        if (c.planted == Planted::File) {
            EXPECT_EQ(read(place), "planted");
        }
    }
}

TEST_F(OwnFolders, OnlyThisAccountsTreeIsRemoved)
{
    const struct
    {
        const char *what;
        bool another;
    } cases[] = {{"this account's run tree", false}, {"another user's run tree", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string tree = at("brixelle-run-1-0badf00d");
        makeTree(tree);
        if (c.another && !fileaccess::giveToAnotherUser(platform::fromUtf8(tree))) {
            std::cout << "skipped: this system cannot stage " << c.what << "\n";
            continue;
        }
        std::set<std::string> told;
        const int stayed = platform::removeOwnTree(
            fromUtf8(tree), [&told](const std::u16string &path, bool removed) {
                if (removed)
                    told.insert(toUtf8(path));
            });
        if (c.another) {
            EXPECT_GT(stayed, 0);
            EXPECT_TRUE(told.empty()) << "nothing of it removed";
            EXPECT_EQ(entriesBelow(tree), kTree);
            EXPECT_EQ(read(tree + "/sub/deep.txt"), "deep");
        } else {
            EXPECT_EQ(stayed, 0);
            EXPECT_FALSE(platform::pathExists(fromUtf8(tree)));
        }
        testsandbox::removeTree(fromUtf8(tree));
    }
}

// The partial store's folder: taken when it is this account's, never opened through a link,
// and another user's, though it opens, is not this account's.
TEST_F(OwnFolders, PartialStorePlantedBeforehandIsNotOurs)
{
    const platform::Directory parent = platform::Directory::open(fromUtf8(base));
    ASSERT_TRUE(parent.isOpen());
    const std::string elsewhere = at("elsewhere");
    fs::create_directories(fs::u8path(elsewhere));
    {
        const platform::Directory made = parent.child(u"partial", true);
        ASSERT_TRUE(made.isOpen());
        EXPECT_TRUE(made.ownerIsTrusted()) << "a folder made now is this account's";
    }
    for (const PlantedCase &c : kPlanted) {
        SCOPED_TRACE(c.what);
        testsandbox::removeTree(fromUtf8(at("partial")));
        if (!plant(c, at("partial"), elsewhere)) {
            std::cout << "skipped: this system cannot stage " << c.what << "\n";
            continue;
        }
        const platform::Directory store = parent.child(u"partial", true);
        EXPECT_FALSE(store.isOpen() && store.ownerIsTrusted());
        EXPECT_TRUE(entriesBelow(elsewhere).empty());
    }
}

TEST_F(OwnFolders, AnotherUsersFileIsNeverTheLog)
{
    const std::string log = at("brixelle-setup.log");
    for (const auto mode :
         {platform::File::WriteMode::Append, platform::File::WriteMode::Replace}) {
        write(log, "another user's lines\n");
        if (!fileaccess::giveToAnotherUser(platform::fromUtf8(log)))
            GTEST_SKIP() << "this system cannot give a file to another user";
        std::u16string why;
        platform::File file = platform::File::openOwnFile(fromUtf8(log), mode, why);
        EXPECT_FALSE(file.isOpen());
        EXPECT_NE(why.find(u"belongs to another user"), std::u16string::npos) << toUtf8(why);
        EXPECT_EQ(read(log), "another user's lines\n") << "neither appended to nor emptied";
        testsandbox::removeTree(fromUtf8(log));
    }
}
