#include "../filelock.h"
#include "widestring.h"

#include <windows.h>

namespace platform {

// Held as a file opened without sharing: nobody else can open it while this handle lives, and the
// holder may still delete it.
FileLock FileLock::tryHold(const std::u16string &path)
{
    FileLock lock;
    HANDLE file = CreateFileW(win32::toWide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return lock;
    // A link in the lock's place is refused, never followed.
    BY_HANDLE_FILE_INFORMATION info {};
    if (!GetFileInformationByHandle(file, &info)
        || (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
        CloseHandle(file);
        return lock;
    }
    lock.m_handle = reinterpret_cast<std::intptr_t>(file);
    return lock;
}

void FileLock::release()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

} // namespace platform
