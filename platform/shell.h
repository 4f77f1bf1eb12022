#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Starts the file as the shell's "open" would, without arguments and without waiting.
// Failures are not reported. A path of 260 units or more is not started at all: cut to fit, it
// could name another program.
constexpr std::size_t kShellPathUnits = 260;
void shellOpen(const std::u16string &file);

} // namespace platform
