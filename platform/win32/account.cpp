#include "../account.h"

#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>

#include <shlobj.h>
#include <wtsapi32.h>

#include <vector>

namespace platform {

namespace {

// The result points into the buffer, which must be non-empty and must outlive its use.
PSID sidOf(std::vector<unsigned char> &user)
{
    return reinterpret_cast<TOKEN_USER *>(user.data())->User.Sid;
}

std::u16string sessionText(WTS_INFO_CLASS what)
{
    LPWSTR text = nullptr;
    DWORD bytes = 0;
    if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, what, &text,
                                     &bytes)
        || !text)
        return {};
    const std::u16string result = win32::fromWide(text);
    WTSFreeMemory(text);
    return result;
}

// The TRUE makes the comparison ignore case, so "Anna" equals "ANNA".
bool sameName(const std::u16string &a, const std::u16string &b)
{
    return CompareStringOrdinal(reinterpret_cast<const wchar_t *>(a.c_str()), int(a.size()),
                                reinterpret_cast<const wchar_t *>(b.c_str()), int(b.size()), TRUE)
        == CSTR_EQUAL;
}

std::u16string qualified(const std::u16string &domain, const std::u16string &name)
{
    return domain.empty() ? name : domain + u"\\" + name;
}

} // namespace

bool runsAsLocalSystem()
{
    std::vector<unsigned char> user = win32::tokenUser();
    return !user.empty() && IsWellKnownSid(sidOf(user), WinLocalSystemSid);
}

std::optional<ForeignElevation> foreignElevation()
{
    std::vector<unsigned char> user = win32::tokenUser();
    if (user.empty() || IsWellKnownSid(sidOf(user), WinLocalSystemSid))
        return std::nullopt;
    wchar_t name[256] = {};
    wchar_t domain[256] = {};
    DWORD nameUnits = 256;
    DWORD domainUnits = 256;
    SID_NAME_USE use {};
    if (!LookupAccountSidW(nullptr, sidOf(user), name, &nameUnits, domain, &domainUnits, &use))
        return std::nullopt;
    const std::u16string sessionName = sessionText(WTSUserName);
    if (sessionName.empty())
        return std::nullopt;
    const std::u16string sessionDomain = sessionText(WTSDomainName);
    const std::u16string account = qualified(win32::fromWide(domain), win32::fromWide(name));
    const std::u16string sessionUser = qualified(sessionDomain, sessionName);
    // The same name in another domain is another account; a session that tells no domain is
    // compared by name alone.
    const bool same = sessionDomain.empty() ? sameName(sessionName, win32::fromWide(name))
                                            : sameName(sessionUser, account);
    if (same)
        return std::nullopt;
    return ForeignElevation {account, sessionUser};
}

std::u16string sharedDocumentsDirectory()
{
    PWSTR path = nullptr;
    if (SHGetKnownFolderPath(FOLDERID_PublicDocuments, 0, nullptr, &path) != S_OK) {
        // The path has to be freed after a failure as well; CoTaskMemFree does nothing with null.
        CoTaskMemFree(path);
        return {};
    }
    const std::u16string result = win32::fromWide(path);
    CoTaskMemFree(path);
    return result;
}

} // namespace platform
