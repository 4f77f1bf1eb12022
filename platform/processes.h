#pragma once

#include <string>

namespace platform {

// True when a running process has exactly this executable file name (bare name, no path,
// case-sensitive). A process list that cannot be read counts as no match.
bool isProcessRunning(const std::u16string &executableName);

// The most memory this process has held resident so far, in bytes; 0 when unknown.
unsigned long long peakResidentBytes();

// Makes closing this socket reset the connection rather than end it in order: how tests stage a
// peer that drops a transfer.
void resetOnClose(long long socketDescriptor);

} // namespace platform
