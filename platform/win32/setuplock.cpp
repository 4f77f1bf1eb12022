#include "../setuplock.h"
#include "../systemerror.h"

#include <windows.h>

namespace platform {

SetupLock SetupLock::acquire()
{
    SetupLock lock;
    // The mutex lives while any process has it open: whoever made it holds the machine. One that
    // exists with an access of its own (a setup run by another account) is just as busy.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Global\\BrixelleSetup");
    const DWORD error = GetLastError();
    if (mutex && error != ERROR_ALREADY_EXISTS) {
        lock.m_handle = reinterpret_cast<std::intptr_t>(mutex);
        lock.m_state = State::Held;
        return lock;
    }
    if (mutex)
        CloseHandle(mutex);
    if (mutex || error == ERROR_ACCESS_DENIED) {
        lock.m_state = State::Busy;
        return lock;
    }
    SetLastError(error);
    lock.m_failure = lastErrorText();
    return lock;
}

void SetupLock::release()
{
    if (m_handle != -1)
        CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

} // namespace platform
