// A process that has ended but that nobody has reaped (its parent gone, under an init that does
// not reap) keeps its name in /proc. It is not running: the setup must not wait for it to close.
#include "platform/processes.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(EndedProcess, AnUnreapedOneIsNotRunning)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        prctl(PR_SET_NAME, "3dsmax.exe");
        _exit(0);
    }
    // Ended, not yet reaped: a zombie named 3dsmax.exe.
    siginfo_t info {};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
    ASSERT_EQ(waitpid(child, nullptr, 0), child);
}
