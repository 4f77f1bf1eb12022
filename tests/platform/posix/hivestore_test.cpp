/*
 * Checks the file-backed registry through its public read and write calls, and looks at the files
 * they leave when writers compete, the directory cannot be used or a neighbouring file is out of
 * place. Each test gets its directory from freshDirectory(), which puts the name in
 * BRIXELLE_REGISTRY_DIR; later calls find their hive through that variable, so it is state of the
 * whole process. The tests take no result from writeRegistryString, so they judge a write by
 * reading the value back or comparing file contents.
 */
#include "platform/posix/hive.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

std::string freshDirectory()
{
    // tmpfs where there is one: the writers sync every write, which is slow on a disk.
    char pattern[] = "/dev/shm/brixelle-hive-XXXXXX";
    // The fallback is shorter than the first pattern, so it fits the array sized by that one.
    if (access("/dev/shm", W_OK) != 0)
        std::strcpy(pattern, "/tmp/brixelle-hive-XXXXXX");
    // mkdtemp fills in the X's in place, so from here on pattern holds the real name.
    EXPECT_NE(mkdtemp(pattern), nullptr);
    setenv("BRIXELLE_REGISTRY_DIR", pattern, 1);
    return pattern;
}

std::u16string number(int i)
{
    const std::string text = std::to_string(i);
    return std::u16string(text.begin(), text.end());
}

} // namespace

TEST(HiveStore, TwoWritersLoseNoWrite)
{
    // Comes before the forks, so that both children inherit the variable and write to the same
    // hive.
    const std::string dir = freshDirectory();
    constexpr int kWrites = 200;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        if (writers[w] == 0) {
            const std::u16string key = u"Software\\Writer" + number(w);
            // Each writer has a key of its own, so no write replaces another and all 400 values
            // must be there at the end.
            for (int i = 0; i < kWrites; ++i)
                writeRegistryString(key, u"v" + number(i), number(i));
            // Ends the child here, without the exit handlers inherited from the parent and without
            // going on into the parent's checks.
            _exit(0);
        }
    }
    // While they write, every state of the file seen must be a whole hive.
    const std::string path = dir + "/HKEY_CURRENT_USER.reg";
    int polls = 0;
    // Reaping comes before reading, so the last round reads the file after both writers have
    // ended. A hive is thus seen at least once even if they finish before the first look.
    for (int running = 2; running > 0;) {
        for (pid_t &pid : writers) {
            if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = 0;
                --running;
            }
        }
        std::ifstream file(path, std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        const std::string text = contents.str();
        // Before the first write there is no hive and the text is empty; that is not counted as a
        // state seen.
        if (!text.empty()) {
            ++polls;
            // rfind limited to position 0 can match only at the start, which makes it a prefix
            // test.
            ASSERT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
            ASSERT_EQ(text.back(), '\n');
        }
        usleep(2000);
    }
    EXPECT_GT(polls, 0);
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_EQ(readRegistryString(RegistryRoot::CurrentUser, u"Software\\Writer" + number(w),
                                         u"v" + number(i)),
                      number(i))
                << "writer " << w << " write " << i;
        }
    }
}

TEST(HiveStore, MissingHiveIsEmptyAndUnwritableOneChangesNothing)
{
    const std::string dir = freshDirectory();
    EXPECT_EQ(readRegistryString(RegistryRoot::LocalMachine, u"SOFTWARE", u"x"), u"");
    writeRegistryString(u"Software\\Vantorix\\Brixelle", u"InstallHostPath", u"http://a/");
    // Directories cannot be created under /proc, not even by root, so this write fails for whoever
    // runs the test.
    setenv("BRIXELLE_REGISTRY_DIR", "/proc/brixelle-cannot-exist", 1);
    writeRegistryString(u"Software\\Vantorix\\Brixelle", u"InstallHostPath", u"http://b/");
    EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, u"Software\\Vantorix\\Brixelle",
                                 u"InstallHostPath"),
              u"");
    setenv("BRIXELLE_REGISTRY_DIR", dir.c_str(), 1);
    EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, u"Software\\Vantorix\\Brixelle",
                                 u"InstallHostPath"),
              u"http://a/");
}

namespace {
// A file that cannot be opened gives an empty string, so a missing hive compares equal as long as
// none appears.
std::string contentsOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
} // namespace

// A write that cannot be done safely fails and leaves every file as it was.
TEST(HiveStore, UnsafeWritesFailAndChangeNothing)
{
    const struct
    {
        const char *name;
        std::function<void(const std::string &dir)> stage;
    } cases[] = {
        {"hive that is not a registry export",
         [](const std::string &dir) {
             std::ofstream(dir + "/HKEY_CURRENT_USER.reg") << "some other program's notes\n";
         }},
        {"link in place of the temporary file",
         [](const std::string &dir) {
             ASSERT_EQ(
                 symlink((dir + "/outside").c_str(), (dir + "/HKEY_CURRENT_USER.reg.new").c_str()),
                 0);
         }},
        {"link in place of the lock file",
         [](const std::string &dir) {
             ASSERT_EQ(
                 symlink((dir + "/outside").c_str(), (dir + "/HKEY_CURRENT_USER.reg.lock").c_str()),
                 0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = freshDirectory();
        // Made before the case is staged, so the links lead to an existing file and a write
        // through one would change its text.
        std::ofstream(dir + "/outside") << "a file of someone else";
        c.stage(dir);
        const std::string before = contentsOf(dir + "/HKEY_CURRENT_USER.reg");
        writeRegistryString(u"Software\\Vantorix\\Brixelle", u"InstallLibdir", u"/home/ann/x");
        EXPECT_EQ(contentsOf(dir + "/HKEY_CURRENT_USER.reg"), before);
        EXPECT_EQ(contentsOf(dir + "/outside"), "a file of someone else");
    }
}

TEST(HiveStore, LockHeldElsewhereFailsTheWriteInsteadOfWaiting)
{
    const std::string dir = freshDirectory();
    writeRegistryString(u"Software\\Brixelle", u"a", u"first");
    // Opened without O_CREAT, so this relies on the first write having left its lock file behind.
    const int holder = open((dir + "/HKEY_CURRENT_USER.reg.lock").c_str(), O_RDWR);
    ASSERT_GE(holder, 0);
    // flock belongs to the open file description, so this lock also shuts out another open of the
    // file within the same process.
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    // The lock is released only by the close below, so a write that waited for it would hang here.
    writeRegistryString(u"Software\\Brixelle", u"a", u"second");
    close(holder);
    EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, u"Software\\Brixelle", u"a"), u"first");
    writeRegistryString(u"Software\\Brixelle", u"a", u"third");
    EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, u"Software\\Brixelle", u"a"), u"third");
}
