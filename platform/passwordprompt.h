#pragma once

#include <string>

namespace platform {

// Asks on the terminal (the console on Windows) that standard input is, and reads one line
// without showing it, so that a password never lands on the screen or in a log. False when the
// input is not a terminal. The line comes back as UTF-8, its end taken off.
bool askPassword(const std::string &prompt, std::string &password);

} // namespace platform
