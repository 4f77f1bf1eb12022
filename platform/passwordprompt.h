#pragma once

#include <string>

namespace platform {

// Asks on the terminal (the console on Windows), not on standard input, and reads one line
// without showing it: a password typed there never lands in a pipe, a log or the screen. False
// when the process has no terminal to ask on. The line comes back as UTF-8, its end taken off.
bool askPassword(const std::string &prompt, std::string &password);

} // namespace platform
