#pragma once

#include <string>
#include <sys/stat.h>

// Helpers of the archive tests: a scratch directory per test and a look at what was written.
namespace archivetest {

std::string fixture(const std::string &name); // a crafted archive made at build time
std::string makeScratchDirectory();
void removeTree(const std::string &path);
int run(const std::string &command); // through the shell; returns the exit status
std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &contents);
bool exists(const std::string &path);
struct stat statOf(const std::string &path);
std::u16string u16(const std::string &utf8);

} // namespace archivetest
