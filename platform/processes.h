#pragma once

#include <string>

namespace platform {

// True when a running process has exactly this executable file name (bare name, no path,
// case-sensitive). A process list that cannot be read counts as no match.
bool isProcessRunning(const std::u16string &executableName);

// Waits until the process with this id has ended, at most timeoutMs milliseconds; whether it
// has (a process that cannot be found has).
bool waitForProcessEnd(unsigned long processId, int timeoutMs);
// This process's id.
unsigned long currentProcessId();

// How many processors this process may run on: those its affinity allows, which a job, a
// container or `start /affinity` may set below the machine's count; at least 1.
int usableProcessors();

// The most memory this process has held resident so far, in bytes; 0 when unknown.
unsigned long long peakResidentBytes();

// Lets freed buffers of up to `bytes` be used again rather than handed back to the system at
// once. A download passes through many short-lived buffers of a few hundred kilobytes; each one
// mapped anew costs a page fault per page. Where the allocator cannot be told, nothing changes.
void reuseFreedBuffersUpTo(unsigned long long bytes);
// Hands the free memory that the allocator keeps for such buffers back to the system, once a
// burst of them is over.
void returnFreedBuffers();

// Makes closing this socket reset the connection rather than end it in order: how tests stage a
// peer that drops a transfer.
void resetOnClose(long long socketDescriptor);

} // namespace platform
