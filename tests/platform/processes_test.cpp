#include "testsandbox.h"

#include "platform/processes.h"

#include <gtest/gtest.h>

TEST(ProcessList, FindsARunningProcessByItsExactName)
{
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
    testsandbox::RunningProcess max("3dsmax.exe");
    ASSERT_TRUE(max.started());
    EXPECT_TRUE(platform::isProcessRunning(u"3dsmax.exe"));
    EXPECT_FALSE(platform::isProcessRunning(u"3DSMAX.EXE"));
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax"));
    max.stop();
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
}

TEST(ProcessList, CapitalisedNameIsNotTaken)
{
    testsandbox::RunningProcess upper("3DSMAX.EXE");
    ASSERT_TRUE(upper.started());
    EXPECT_FALSE(platform::isProcessRunning(u"3dsmax.exe"));
}
