#pragma once

#include <string>
#include <sys/stat.h>

// Helpers of the Qt-free suites: a scratch directory per test, shell commands, and a look at what
// was written.
namespace scratch {

std::string makeScratchDirectory();
void removeTree(const std::string &path);
int run(const std::string &command); // through the shell; returns the exit status
std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &contents);
bool exists(const std::string &path);
struct stat statOf(const std::string &path);
std::u16string u16(const std::string &utf8);

} // namespace scratch
