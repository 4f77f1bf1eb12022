/*
 * Takes this process's own count from /proc/self/io through linuxReadCalls.
 */
#include "tests/support/readcount.h"

long long readCallsSoFar()
{
    return linuxReadCalls("/proc/self/io");
}
