#pragma once

#include <string>

// Files and folders as another user of the machine would leave them, for tests of what the setup
// refuses to take as its own. Paths are UTF-8.
namespace owners {

// Gives path (itself, never what a link in its place points at) to an account that is neither
// this one nor the system's: nobody on POSIX, where the tests run as root; on Windows a user of
// another domain. False when this system does not let the test do it.
bool giveToAnotherUser(const std::string &path);

} // namespace owners
