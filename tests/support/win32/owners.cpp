#include "tests/support/owners.h"

#include "platform/textcodec.h"

#include <windows.h>
// after windows.h, which they build on
#include <aclapi.h>
#include <sddl.h>

namespace owners {

namespace {

// Windows lets an administrator name another account as owner only with this privilege on.
void enableRestorePrivilege()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (LookupPrivilegeValueW(nullptr, L"SeRestorePrivilege", &privileges.Privileges[0].Luid))
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

} // namespace

bool giveToAnotherUser(const std::string &path)
{
    enableRestorePrivilege();
    PSID other = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-21-1111111111-2222222222-3333333333-1001", &other))
        return false;
    std::u16string text = platform::fromUtf8(path);
    std::wstring local(text.begin(), text.end());
    for (wchar_t &c : local) {
        if (c == L'/')
            c = L'\\';
    }
    // Opened as itself, so that a junction is given away and not what it leads to.
    const HANDLE handle =
        CreateFileW(local.c_str(), WRITE_OWNER | READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    bool given = false;
    if (handle != INVALID_HANDLE_VALUE) {
        given = SetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, other, nullptr,
                                nullptr, nullptr)
            == ERROR_SUCCESS;
        // Read back: a system that takes the call but keeps no owner has given nothing away.
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (given
            && GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                               nullptr, nullptr, &descriptor)
                == ERROR_SUCCESS) {
            given = EqualSid(owner, other);
            LocalFree(descriptor);
        } else {
            given = false;
        }
        CloseHandle(handle);
    }
    LocalFree(other);
    return given;
}

} // namespace owners
