#pragma once

#include <string>

namespace platform {

// The system's own words for the error of the last failed call on this thread (errno, or
// GetLastError on Windows), so that a failure is reported with its reason.
std::u16string lastErrorText();

} // namespace platform
