#include "testsandbox.h"

#include "platform/processes.h"
#include "platform/shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(ProcessList, FindsARunningProcessByItsExactName)
{
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
    testsandbox::RunningProcess max("3dsmax.exe");
    ASSERT_TRUE(max.started());
    EXPECT_TRUE(platform::isProcessRunning(u"3dsmax.exe"));
    EXPECT_FALSE(platform::isProcessRunning(u"3DSMAX.EXE"));
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax"));
    max.stop();
    // stop() waits for the process to end, so this can be checked at once.
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
}

TEST(ProcessList, CapitalisedNameIsNotTaken)
{
    testsandbox::RunningProcess upper("3DSMAX.EXE");
    ASSERT_TRUE(upper.started());
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
}

TEST(Processors, OnlyThoseThisProcessMayRunOnCount)
{
    const int all = platform::usableProcessors();
    EXPECT_GE(all, 1);
    {
        testsandbox::OneProcessor one;
        ASSERT_TRUE(one.held());
        EXPECT_EQ(platform::usableProcessors(), 1);
    }
    EXPECT_EQ(platform::usableProcessors(), all);
}

TEST(ShellOpen, StartsTheProgramWithoutArguments)
{
    const std::u16string dir = testsandbox::makeTemporaryDirectory();
    const std::u16string program = testsandbox::copyOfThisProgram(dir, "mark-maker.exe");
    ASSERT_FALSE(program.empty());
    platform::shellOpen(program);
    bool marked = false;
    // The program runs on its own after shellOpen, so its mark is polled for, up to 200 times 50
    // ms or ten seconds.
    for (int i = 0; i < 200 && !marked; ++i) {
        marked = testsandbox::fileExists(program + u".mark");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(marked);
    testsandbox::removeTree(dir);
}
