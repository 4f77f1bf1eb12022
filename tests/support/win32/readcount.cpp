#include "tests/support/readcount.h"

#include <windows.h>

long long readCallsSoFar()
{
    IO_COUNTERS counters {};
    if (GetProcessIoCounters(GetCurrentProcess(), &counters) && counters.ReadOperationCount > 0)
        return static_cast<long long>(counters.ReadOperationCount);
    // Wine leaves the counters at zero, but its process is a Linux process, whose count the
    // host's kernel keeps and Wine shows under drive Z:.
    return linuxReadCalls("Z:\\proc\\self\\io");
}
