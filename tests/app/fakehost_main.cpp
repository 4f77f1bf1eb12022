// Stands in for 3ds Max in the window's tests. Copied into an installation as 3dsmax.exe, it
// leaves a file named "started" beside itself; given "stay", it then keeps running for a minute,
// long enough for the setup's guard to find it.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    if (argc < 1)
        return 1;
    const std::filesystem::path self = std::filesystem::absolute(argv[0]);
    std::ofstream(self.parent_path() / "started") << "started\n";
    if (argc > 1 && std::string(argv[1]) == "stay")
        std::this_thread::sleep_for(std::chrono::minutes(1));
    return 0;
}
