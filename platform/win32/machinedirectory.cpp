#include "../machinedirectory.h"

#include "../systemerror.h"
#include "widestring.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

namespace platform {

namespace {
// The system and the administrators in full, every user reading and running (FRFX); nothing
// inherited from the parent, which for Public Documents lets every user write.
constexpr const wchar_t *kMachineAccess =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)";
// Owned by the administrators, so that whoever made the folder first keeps no right to change
// its DACL again.
constexpr const wchar_t *kMachineOwner = L"O:BA";

class Descriptor
{
public:
    explicit Descriptor(const std::wstring &sddl)
    {
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                             &m_descriptor, nullptr);
    }
    ~Descriptor() { LocalFree(m_descriptor); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    PSECURITY_DESCRIPTOR get() const { return m_descriptor; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

// The parents as any directory is made; only the last one is the machine's.
void makeParents(const std::wstring &path)
{
    // Past a drive's root or a share's \\server\share, which cannot be made.
    std::size_t start = 0;
    if (path.size() > 2 && path[1] == L':')
        start = 3;
    else if (path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]))
        start = path.find_first_of(L"\\/", path.find_first_of(L"\\/", 2) + 1);
    for (std::size_t at = start; at != std::wstring::npos && at < path.size(); ++at) {
        if (isSeparator(path[at]))
            CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
}

bool createWith(const std::wstring &path, const std::wstring &sddl)
{
    const Descriptor descriptor(sddl);
    SECURITY_ATTRIBUTES attributes {sizeof attributes, descriptor.get(), FALSE};
    return descriptor.get() && CreateDirectoryW(path.c_str(), &attributes);
}

// An existing directory, opened as itself so that a junction in its place is seen, gets the
// machine's DACL.
bool bringToMachineAccess(const std::wstring &path, std::u16string &why)
{
    HANDLE handle =
        CreateFileW(path.c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = lastErrorText();
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    bool ready = false;
    if (!GetFileInformationByHandle(handle, &info)) {
        why = lastErrorText();
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        why = u"it is a link, which is never followed";
    } else if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        why = u"it is not a directory";
    } else {
        const Descriptor descriptor(std::wstring(kMachineOwner) + kMachineAccess);
        PSID owner = nullptr;
        PACL dacl = nullptr;
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        if (descriptor.get() && GetSecurityDescriptorOwner(descriptor.get(), &owner, &defaulted)
            && GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted)) {
            DWORD result = SetSecurityInfo(handle, SE_FILE_OBJECT,
                                           OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION
                                               | PROTECTED_DACL_SECURITY_INFORMATION,
                                           owner, nullptr, dacl, nullptr);
            // Where the administrators cannot be made the owner, the DACL alone.
            if (result == ERROR_INVALID_OWNER)
                result =
                    SetSecurityInfo(handle, SE_FILE_OBJECT,
                                    DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, dacl, nullptr);
            SetLastError(result);
            ready = result == ERROR_SUCCESS;
        }
        if (!ready)
            why = lastErrorText();
    }
    CloseHandle(handle);
    return ready;
}
} // namespace

std::u16string machineDirectorySecurity()
{
    const std::wstring sddl = std::wstring(kMachineOwner) + kMachineAccess;
    return std::u16string(sddl.begin(), sddl.end());
}

bool prepareMachineDirectory(const std::u16string &path, std::u16string &why)
{
    std::wstring local = win32::toWide(path);
    while (local.size() > 3 && isSeparator(local.back()))
        local.pop_back();
    if (local.empty() || local.find(L'\0') != std::wstring::npos) {
        why = u"it is not a path";
        return false;
    }
    makeParents(local);
    if (createWith(local, std::wstring(kMachineOwner) + kMachineAccess))
        return true;
    if (GetLastError() == ERROR_INVALID_OWNER && createWith(local, kMachineAccess))
        return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
        why = lastErrorText();
        return false;
    }
    return bringToMachineAccess(local, why);
}

} // namespace platform
