#include "../processes.h"
#include "widestring.h"

#include <winsock2.h>
// after winsock2.h, which must come first
#include <windows.h>
// after windows.h, which they build on
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>

namespace platform {

bool isProcessRunning(const std::u16string &executableName)
{
    const std::wstring wanted = win32::toWide(executableName);
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the structure's size is filled in beforehand.
    entry.dwSize = sizeof(PROCESSENTRY32W);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = lstrcmpW(entry.szExeFile, wanted.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

void reuseFreedBuffersUpTo(unsigned long long)
{
    // The Windows heap gives large blocks their own pages whatever it is told.
}

void returnFreedBuffers()
{
    // It decommits large free blocks by itself.
}

int usableProcessors()
{
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    // Both masks are 0 for a process whose threads span processor groups: then all of them.
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0)
        return std::max<int>(1, static_cast<int>(GetActiveProcessorCount(ALL_PROCESSOR_GROUPS)));
    int count = 0;
    for (; process; process &= process - 1)
        ++count;
    return count;
}

unsigned long long peakResidentBytes()
{
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return counters.PeakWorkingSetSize;
}

void resetOnClose(long long socketDescriptor)
{
    // Lingering switched on with 0 seconds makes the close drop unsent data and reset the
    // connection instead of ending it in the normal way.
    const linger reset {1, 0};
    setsockopt(static_cast<SOCKET>(socketDescriptor), SOL_SOCKET, SO_LINGER,
               reinterpret_cast<const char *>(&reset), sizeof reset);
}

} // namespace platform

namespace platform {

bool waitForProcessEnd(unsigned long processId, int timeoutMs)
{
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
    // A process that cannot be opened counts as ended, as is the case when its id is already gone.
    if (!process)
        return true;
    // A timeout of 0 only polls, and -1 becomes 0xFFFFFFFF, which is INFINITE.
    const bool ended = WaitForSingleObject(process, static_cast<DWORD>(timeoutMs)) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

unsigned long currentProcessId()
{
    return GetCurrentProcessId();
}

} // namespace platform
