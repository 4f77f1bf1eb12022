#pragma once

#include <string>

namespace platform {

// Starts the file as the shell's "open" would, without arguments and without waiting.
// Failures are not reported.
void shellOpen(const std::u16string &file);

} // namespace platform
