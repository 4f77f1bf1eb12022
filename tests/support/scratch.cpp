#include "scratch.h"

#include "platform/textcodec.h"

#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace scratch {

std::string makeScratchDirectory()
{
    char pattern[] = "/tmp/brixelle-archive-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("mkdtemp");
    return pattern;
}

void removeTree(const std::string &path)
{
    nftw(
        path.c_str(),
        [](const char *entry, const struct stat *, int, struct FTW *) {
            chmod(entry, 0700);
            return remove(entry);
        },
        16, FTW_DEPTH | FTW_PHYS);
}

int run(const std::string &command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void writeFile(const std::string &path, const std::string &contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

bool exists(const std::string &path)
{
    struct stat info
    {
    };
    return lstat(path.c_str(), &info) == 0;
}

struct stat statOf(const std::string &path)
{
    struct stat info
    {
    };
    stat(path.c_str(), &info);
    return info;
}

std::u16string u16(const std::string &utf8)
{
    return platform::fromUtf8(utf8);
}

} // namespace scratch
