#pragma once

#include <string>

namespace platform {

// True when a running process has exactly this executable file name (bare name, no path,
// case-sensitive). A process list that cannot be read counts as no match.
bool isProcessRunning(const std::u16string &executableName);

} // namespace platform
