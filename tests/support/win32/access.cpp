#include "tests/support/access.h"

#include "tests/support/wine.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace fileaccess {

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

std::string asText(PSECURITY_DESCRIPTOR descriptor)
{
    LPSTR text = nullptr;
    std::string sddl = "unreadable";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            &text, nullptr)) {
        sddl = text;
        LocalFree(text);
    }
    return sddl;
}
} // namespace

std::string storedAccess(const std::u16string &path)
{
    const std::wstring name(path.begin(), path.end());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return "missing";
    const std::string sddl = asText(descriptor);
    LocalFree(descriptor);
    return sddl;
}

bool systemKeepsAccess()
{
    return !runsUnderWine();
}

std::string canonicalAccess(const std::u16string &sddl)
{
    const std::wstring text(sddl.begin(), sddl.end());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr))
        return "unreadable";
    const std::string canonical = asText(descriptor);
    LocalFree(descriptor);
    return canonical;
}

bool othersMayWrite(const std::u16string &path)
{
    const std::wstring name(path.begin(), path.end());
    PACL dacl = nullptr;
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                              nullptr, &dacl, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return true;
    const DWORD writing = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_DELETE_CHILD
        | FILE_WRITE_ATTRIBUTES | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    BYTE system[SECURITY_MAX_SID_SIZE];
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof system;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system, &size);
    size = sizeof administrators;
    CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size);
    bool others = !dacl; // no DACL at all lets everyone in
    for (DWORD i = 0; dacl && i < dacl->AceCount && !others; ++i) {
        ACE_HEADER *header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void **>(&header))
            || header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            continue;
        auto *allowed = reinterpret_cast<ACCESS_ALLOWED_ACE *>(header);
        PSID who = &allowed->SidStart;
        others = (allowed->Mask & writing) && !EqualSid(who, system)
            && !EqualSid(who, administrators) && !EqualSid(who, owner);
    }
    LocalFree(descriptor);
    return others;
}

std::string machineDirectoryAccess()
{
    return "O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
}

bool letEveryoneWrite(const std::u16string &path)
{
    const std::wstring name(path.begin(), path.end());
    PACL current = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, &current, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    wchar_t everyone[] = L"Everyone";
    EXPLICIT_ACCESSW entry {};
    entry.grfAccessPermissions = GENERIC_ALL;
    entry.grfAccessMode = GRANT_ACCESS;
    entry.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    entry.Trustee.ptstrName = everyone;
    PACL widened = nullptr;
    bool set = SetEntriesInAclW(1, &entry, current, &widened) == ERROR_SUCCESS
        && SetNamedSecurityInfoW(const_cast<wchar_t *>(name.c_str()), SE_FILE_OBJECT,
                                 DACL_SECURITY_INFORMATION, nullptr, nullptr, widened, nullptr)
            == ERROR_SUCCESS;
    LocalFree(widened);
    LocalFree(descriptor);
    return set;
}

bool giveToAnotherUser(const std::u16string &path)
{
    enableRestorePrivilege();
    PSID other = nullptr;
    if (!ConvertStringSidToSidW(L"S-1-5-21-1111111111-2222222222-3333333333-1001", &other))
        return false;
    std::wstring local(path.begin(), path.end());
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

} // namespace fileaccess
