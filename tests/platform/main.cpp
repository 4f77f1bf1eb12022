#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

// The test binary doubles as the stand-in process that the process tests start under another
// executable name.
int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
