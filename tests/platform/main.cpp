#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

// The test binary doubles as the stand-in process that the process tests start under another
// executable name.
int main(int argc, char **argv)
{
    // Started by the shell-open test under this name, without arguments: leave a mark beside.
    const std::string self = argv[0];
    const std::string markMaker = "mark-maker";
    if (self.find(markMaker) != std::string::npos && argc == 1) {
        std::ofstream(self + ".mark") << "started";
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--idle") == 0) {
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
