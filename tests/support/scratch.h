#pragma once

#include <string>
#include <vector>

// Helpers of the Qt-free suites, in C++ alone so that the suites also run as Windows programs:
// a scratch directory per test, and a look at what was written. Paths are UTF-8.
namespace scratch {

std::string makeScratchDirectory();
// Read-only files included.
void removeTree(const std::string &path);
void makeDirectories(const std::string &path);
std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &contents);
bool exists(const std::string &path); // a link counts, whether or not its target exists
// The names in a directory, sorted; and every path below it, relative, sorted, with '/'.
std::vector<std::string> listDirectory(const std::string &path);
std::vector<std::string> listTree(const std::string &path);

// What the tests look at of a file, as the platform layer reads it.
struct FileInfo
{
    bool exists = false;
    bool isDirectory = false;
    bool readOnly = false;
    long long size = 0;
    long long modified = 0; // seconds since 1970 UTC
    long long accessed = 0;
};
FileInfo infoOf(const std::string &path);

std::u16string u16(const std::string &utf8);

} // namespace scratch
