#include "../paths.h"
#include "../systemerror.h"
#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>

namespace platform {

bool backslashIsSeparator()
{
    return true;
}

} // namespace platform

namespace platform {

std::u16string systemTemporaryDirectory()
{
    // Windows 11 and the updated Windows 10 give SYSTEM its own C:\Windows\SystemTemp here,
    // which no one else may write; older systems lack the function.
    using TempPath2 = DWORD(WINAPI *)(DWORD, LPWSTR);
    const auto tempPath2 = reinterpret_cast<TempPath2>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W")));
    wchar_t path[MAX_PATH + 1] = {};
    const DWORD length =
        tempPath2 ? tempPath2(MAX_PATH + 1, path) : GetTempPathW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH)
        return {};
    std::u16string result = win32::fromWide(path);
    while (result.size() > 3 && (result.back() == u'\\' || result.back() == u'/'))
        result.pop_back();
    return result;
}

std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory,
                                         std::u16string &why)
{
    const std::wstring sid = win32::thisAccountSid();
    std::u16string path = systemTemporaryDirectory;
    while (!path.empty() && (path.back() == u'\\' || path.back() == u'/'))
        path.pop_back();
    if (sid.empty() || path.empty()) {
        why = u"neither the temporary folder nor this account can be named";
        return {};
    }
    path += u"\\brixelle-setup-" + std::u16string(sid.begin(), sid.end());
    const std::wstring local = win32::toWide(path);
    win32::ProtectedAccess access(true);
    if (!access.isValid()) {
        why = path + u" cannot be given its access rights: " + lastErrorText();
        return {};
    }
    const bool made = CreateDirectoryW(local.c_str(), access.attributes());
    if (!made && GetLastError() != ERROR_ALREADY_EXISTS) {
        why = path + u" cannot be made: " + lastErrorText();
        return {};
    }
    // The entry itself, never what a reparse point in its place leads to.
    HANDLE handle =
        CreateFileW(local.c_str(), READ_CONTROL | WRITE_DAC | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        why = path + u" cannot be opened: " + lastErrorText();
        return {};
    }
    BY_HANDLE_FILE_INFORMATION information;
    const char16_t *found = nullptr;
    if (!GetFileInformationByHandle(handle, &information))
        found = u" cannot be read";
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        found = u" is a link or junction, which is never followed";
    else if (!(information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        found = u" is not a folder";
    else if (!win32::ownerIsTrusted(handle))
        found = u" belongs to another user";
    // One of ours from an earlier run gets the same rights again, whatever was done to them.
    else if (!made && !access.applyTo(handle))
        found = u" cannot be given its access rights";
    CloseHandle(handle);
    if (found) {
        why = path + found;
        return {};
    }
    return path;
}

} // namespace platform

namespace platform {

std::vector<SystemDirectory> systemDirectories()
{
    std::vector<SystemDirectory> directories;
    const struct
    {
        const wchar_t *variable;
        bool within;
    } known[] = {
        {L"SystemRoot", true},    {L"ProgramFiles", false}, {L"ProgramFiles(x86)", false},
        {L"ProgramW6432", false}, {L"ProgramData", false},  {L"ALLUSERSPROFILE", false},
        {L"PUBLIC", false},       {L"USERPROFILE", false},  {L"SystemDrive", false},
    };
    for (const auto &entry : known) {
        wchar_t value[MAX_PATH] = {};
        const DWORD length = GetEnvironmentVariableW(entry.variable, value, MAX_PATH);
        // The length is 0 for an unset variable and at least MAX_PATH for a value that did not
        // fit. Duplicates stay in: ProgramData and ALLUSERSPROFILE usually name the same folder.
        if (length > 0 && length < MAX_PATH)
            directories.push_back({std::u16string(value, value + length), entry.within});
    }
    return directories;
}

std::u16string userProfileDirectory()
{
    wchar_t value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", value, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return {};
    return std::u16string(value, value + length);
}

} // namespace platform
