/*
 * Answers questions about paths in the Windows way. The folders come from environment variables,
 * so they follow the environment this process was started with; a variable that is unset or too
 * long is left out or gives an empty result.
 */
#include "../paths.h"

#include <windows.h>

namespace platform {

bool backslashIsSeparator()
{
    return true;
}

} // namespace platform

namespace platform {

std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory)
{
    // The system's directory is handed back as it is, and nothing is created.
    return systemTemporaryDirectory;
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
