#pragma once

// How many reads the process has asked of the system so far, or -1 where the system keeps no
// count. Tests compare two of these around a piece of work to bound what it reads.
long long readCallsSoFar();

// The Linux kernel's count from a process's io file ("syscr: N"), or -1 without one.
long long linuxReadCalls(const char *ioFile);
