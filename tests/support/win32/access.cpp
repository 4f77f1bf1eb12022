#include "tests/support/access.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace fileaccess {

std::string storedAccess(const std::u16string &path)
{
    const std::wstring name(path.begin(), path.end());
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                              nullptr, nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return "missing";
    LPSTR text = nullptr;
    std::string sddl = "unreadable";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorA(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
            &text, nullptr)) {
        sddl = text;
        LocalFree(text);
    }
    LocalFree(descriptor);
    return sddl;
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

bool giveToAnotherUser(const std::u16string &)
{
    // An owner other than oneself takes a privilege to set, and Wine has no other user.
    return false;
}

} // namespace fileaccess
