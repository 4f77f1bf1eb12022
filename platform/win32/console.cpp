/*
 * Sends a program's output to the console it was started from and turns console stop events into a
 * flag that the program polls. Windows runs the handler on a thread of its own, so the handler
 * does nothing but set the atomic flag that stopRequested() reads; nothing here clears it again.
 */
#include "../console.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace platform {

namespace {
std::atomic<bool> stopFlag {false};

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        stopFlag = true;
        return TRUE;
    default:
        return FALSE;
    }
}

bool hasOwnPlace(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE
        && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
} // namespace

void attachParentConsole()
{
    const bool output = hasOwnPlace(STD_OUTPUT_HANDLE);
    const bool error = hasOwnPlace(STD_ERROR_HANDLE);
    if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    // Only a stream without a place of its own is reopened: with output redirected to a file, that
    // file keeps the output and only errors move to the console.
    if (!output)
        std::freopen("CONOUT$", "w", stdout);
    if (!error)
        std::freopen("CONOUT$", "w", stderr);
}

void catchStopRequests()
{
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool stopRequested()
{
    return stopFlag;
}

} // namespace platform
