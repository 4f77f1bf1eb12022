/*
 * Checks the per-user directory made inside a given temporary directory: open to its owner alone,
 * taken again when it already fits, and refused with an empty path when something unsuitable has
 * its name. The fixture makes a new base for each test and works out the expected path from the
 * user id, so objects are planted where the call will look.
 */
#include "platform/paths.h"
#include "platform/textcodec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A system temporary directory of the test's own.
class PrivateTemporaryDirectory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/private-temp-XXXXXX";
        base = mkdtemp(pattern);
        mine = base + "/brixelle-setup-" + std::to_string(getuid());
    }
    void TearDown() override { fs::remove_all(base); }

    std::u16string privateDirectory() const
    {
        return platform::privateTemporaryDirectory(platform::fromUtf8(base));
    }

    std::string base;
    std::string mine;
};

} // namespace

TEST_F(PrivateTemporaryDirectory, IsMadeForTheUserAlone)
{
    EXPECT_EQ(platform::toUtf8(privateDirectory()), mine);
    struct stat info
    {
    };
    // lstat reports a link as itself, so a link to a directory would not pass for one.
    ASSERT_EQ(lstat(mine.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(platform::toUtf8(privateDirectory()), mine) << "taken again as it is";
}

TEST_F(PrivateTemporaryDirectory, ForeignOrOpenDirectoriesAreRefused)
{
    const struct
    {
        const char *what;
        void (*plant)(const std::string &path, const std::string &base);
    } planted[] = {
        {"a directory others may open",
         [](const std::string &path, const std::string &) { mkdir(path.c_str(), 0755); }},
        {"a link to a directory",
         [](const std::string &path, const std::string &base) {
             const std::string target = base + "/elsewhere";
             // The target has the right owner and mode, so only the link can be the reason for
             // refusal.
             mkdir(target.c_str(), 0700);
             symlink(target.c_str(), path.c_str());
         }},
        {"a file", [](const std::string &path, const std::string &) { std::ofstream file(path); }},
    };
    for (const auto &plant : planted) {
        // The cases share one base, and mkdir or symlink would fail on a name still taken by the
        // case before.
        fs::remove_all(mine);
        plant.plant(mine, base);
        EXPECT_TRUE(privateDirectory().empty()) << plant.what;
    }
}
