// Under a limit on processes and threads (prlimit --nproc, a container's pids limit), the
// extraction cannot start threads of its own: it must inflate on its caller's thread instead of
// ending the program. POSIX alone: Windows has no such limit.
#include "tests/support/scratch.h"

#include "archive/archivereader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

using namespace archive;
using namespace scratch;

namespace {
constexpr int kLimitHasNoEffect = 90;
constexpr int kCannotDropRights = 91;

// In a child of its own, as a user whose limit is already reached: every entry extracted, or
// the exit code names the first that was not.
int extractWithoutThreads(const std::string &archivePath, const std::string &target)
{
    if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        return kCannotDropRights; // root is not held by the limit
    const rlimit one {1, 1};
    if (setrlimit(RLIMIT_NPROC, &one) != 0)
        return kLimitHasNoEffect;
    try {
        std::thread([] {}).join();
        return kLimitHasNoEffect;
    } catch (const std::system_error &) {
    }
    const ArchiveHandle reader(openArchive(u16(archivePath)));
    if (!reader)
        return 1;
    setBaseDirectory(reader.get(), u16(target));
    ArchiveEntry entry;
    if (describeEntry(reader.get(), -1, entry) != ArchiveResult::Ok)
        return 2;
    const int count = entry.index;
    for (int i = 0; i < count; ++i) {
        if (describeEntry(reader.get(), i, entry) != ArchiveResult::Ok
            || extractEntry(reader.get(), i, entry.name) != ArchiveResult::Ok)
            return 10 + i;
    }
    return 0;
}
} // namespace

TEST(ThreadLimit, ExtractsOnTheCallersThreadWhereNoThreadCanStart)
{
    const std::string fixtures = BRIXELLE_REAL_ARCHIVES;
    const std::string scratch = makeScratchDirectory();
    const std::string target = scratch + "/target";
    ASSERT_EQ(chmod(scratch.c_str(), 0777), 0);
    // The child runs as nobody, who may not reach the source tree (a clone under /root): it
    // reads a copy of the archive in the scratch directory.
    const std::string archive = scratch + "/infozip_deflated.zip";
    std::filesystem::copy_file(fixtures + "/infozip_deflated.zip", archive);
    ASSERT_EQ(chmod(archive.c_str(), 0644), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(extractWithoutThreads(archive, target));
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kLimitHasNoEffect || WEXITSTATUS(status) == kCannotDropRights)
        GTEST_SKIP() << "no limit on threads can be set here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(listTree(target), listTree(fixtures + "/source"));
    for (const std::string &path : listTree(fixtures + "/source")) {
        if (!infoOf(fixtures + "/source/" + path).isDirectory) {
            EXPECT_EQ(readFile(target + "/" + path), readFile(fixtures + "/source/" + path))
                << path;
        }
    }
}
