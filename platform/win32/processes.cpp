#include "../processes.h"
#include "widestring.h"

#include <windows.h>
// after windows.h, which it builds on
#include <tlhelp32.h>

namespace platform {

bool isProcessRunning(const std::u16string &executableName)
{
    const std::wstring wanted(executableName.begin(), executableName.end());
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(PROCESSENTRY32W);
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found;
         more = Process32NextW(snapshot, &entry))
        found = lstrcmpW(entry.szExeFile, wanted.c_str()) == 0;
    CloseHandle(snapshot);
    return found;
}

} // namespace platform
