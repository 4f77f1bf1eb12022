#include "platform/files.h"
#include "platform/keptcopy.h"
#include "platform/setuplock.h"
#include "platform/textcodec.h"
#include "testsandbox.h"

#include <gtest/gtest.h>

#include <string>

// The removal's cleaner deletes the kept copy only while it holds the one-setup lock, and only
// when nothing was installed again since the removal that started it.
namespace {

// No process has this id: the setup that started the cleaner has ended.
constexpr unsigned long kEndedSetup = 999999999ul;

struct CleanerCase
{
    const char *what;
    bool anotherSetupRuns;
    bool installedAgain;
    bool removed;
    const char16_t *told;
};

const CleanerCase kCases[] = {
    {"the setup that asked has ended", false, false, true, u""},
    {"another setup holds the lock", true, false, false, u"another setup is running"},
    {"installed again before the cleaner ran", false, true, false, u"installed again"},
};

} // namespace

TEST(RemovalCleaner, DeletesOnlyHoldingTheLockAndWhileTheRemovalStands)
{
    for (const CleanerCase &c : kCases) {
        SCOPED_TRACE(c.what);
        testsandbox::useFreshRegistry();
        const std::u16string folder = platform::keptCopyDirectory();
        ASSERT_FALSE(folder.empty());
        const std::u16string parent = folder.substr(0, folder.find_last_of(u"\\/"));
        platform::createDirectory(parent.substr(0, parent.find_last_of(u"\\/")));
        platform::createDirectory(parent);
        ASSERT_TRUE(platform::createDirectory(folder));
        const std::u16string copy = folder + u"/brixelle-setup.exe";
        platform::File::create(copy, platform::AttributeArchive).write("kept", 4);

        platform::SetupLock other;
        if (c.anotherSetupRuns) {
            other = platform::SetupLock::acquire();
            ASSERT_EQ(other.state(), platform::SetupLock::State::Held);
        }
        bool asked = false;
        std::u16string why;
        const bool removed = platform::removeKeptCopyAfter(
            kEndedSetup,
            [&] {
                asked = true;
                // Asked while the lock is held: no other setup may take it meanwhile.
                EXPECT_EQ(platform::SetupLock::acquire().state(), platform::SetupLock::State::Busy);
                return !c.installedAgain;
            },
            why);
        EXPECT_EQ(removed, c.removed) << platform::toUtf8(why);
        EXPECT_EQ(platform::pathExists(copy), !c.removed);
        EXPECT_NE(why.find(c.told), std::u16string::npos) << platform::toUtf8(why);
        EXPECT_EQ(asked, !c.anotherSetupRuns);
        other = platform::SetupLock();
        platform::removeTree(folder);
    }
}
