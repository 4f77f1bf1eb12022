#include "accesscontrol.h"

#include <aclapi.h>
#include <sddl.h>

namespace platform::win32 {

std::vector<unsigned char> tokenUser()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        buffer.clear();
    CloseHandle(token);
    return buffer;
}

bool isTrustedOwner(PSID owner)
{
    if (!owner || !IsValidSid(owner))
        return false;
    if (IsWellKnownSid(owner, WinLocalSystemSid)
        || IsWellKnownSid(owner, WinBuiltinAdministratorsSid))
        return true;
    std::vector<unsigned char> user = tokenUser();
    return !user.empty() && EqualSid(owner, reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid);
}

bool ownerIsTrusted(HANDLE handle)
{
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                        nullptr, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    const bool trusted = isTrustedOwner(owner);
    LocalFree(descriptor);
    return trusted;
}

std::wstring thisAccountSid()
{
    std::vector<unsigned char> user = tokenUser();
    LPWSTR text = nullptr;
    if (user.empty()
        || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid, &text))
        return {};
    const std::wstring sid = text;
    LocalFree(text);
    return sid;
}

ProtectedAccess::ProtectedAccess(bool withThisAccount)
{
    // P: protected, so that a parent such as C:\Windows\Temp, where every user may create,
    // passes nothing down. OICI: files and folders made below get the same.
    std::wstring sddl = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    if (withThisAccount) {
        const std::wstring sid = thisAccountSid();
        if (sid.empty())
            return;
        sddl += L"(A;OICI;FA;;;" + sid + L")";
    }
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &m_descriptor, nullptr)) {
        m_descriptor = nullptr;
        return;
    }
    m_attributes.nLength = sizeof m_attributes;
    m_attributes.lpSecurityDescriptor = m_descriptor;
    m_attributes.bInheritHandle = FALSE;
}

ProtectedAccess::~ProtectedAccess()
{
    if (m_descriptor)
        LocalFree(m_descriptor);
}

bool ProtectedAccess::applyTo(HANDLE handle) const
{
    if (!m_descriptor)
        return false;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (!GetSecurityDescriptorDacl(m_descriptor, &present, &dacl, &defaulted) || !present)
        return false;
    return SetSecurityInfo(handle, SE_FILE_OBJECT,
                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr,
                           nullptr, dacl, nullptr)
        == ERROR_SUCCESS;
}

} // namespace platform::win32
