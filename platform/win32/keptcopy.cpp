#include "../keptcopy.h"

#include "../paths.h"
#include "../systemerror.h"
#include "cleanerfolder.h"
#include "widestring.h"

#include <windows.h>
// after windows.h, which it builds on
#include <shlobj.h>

#include <string>
#include <vector>

namespace platform {

std::u16string keptCopyDirectory()
{
    wchar_t programFiles[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT, programFiles)
        != S_OK)
        return {};
    return win32::fromWide(programFiles) + u"\\Vantorix\\Brixelle Setup";
}

namespace {

std::wstring runningProgram()
{
    // 32768 units hold the longest path Windows supports. A length equal to the buffer's size
    // means that the path was cut, which is reported as an empty string like any other failure.
    std::vector<wchar_t> path(32768);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    return length > 0 && length < path.size() ? std::wstring(path.data(), length) : std::wstring();
}

// Only the handle that deletes the copy passes to it: an inherited pipe of our caller would
// keep the caller waiting for the copy's end.
bool startWithOnlyHandle(const std::wstring &program, std::wstring commandLine, HANDLE handle)
{
    SIZE_T size = 0;
    // This first call is expected to fail; it only reports how many bytes a list with one
    // attribute takes. The storage must outlive the list built in it.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto *attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(attributes, 1, 0, &size))
        return false;
    // INVALID_HANDLE_VALUE stands for no handle to pass: no list is set, and inheritance is
    // switched off below. The list keeps the address of the handle, not its value, so the variable
    // has to live until the list is deleted.
    const bool listed = handle == INVALID_HANDLE_VALUE
        || UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &handle,
                                     sizeof handle, nullptr, nullptr);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    const bool ok = listed
        && CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr,
                          handle != INVALID_HANDLE_VALUE,
                          DETACHED_PROCESS | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                          &startup.StartupInfo, &started);
    DeleteProcThreadAttributeList(attributes);
    if (!ok)
        return false;
    // Closing these handles does not end the new process; it only gives up our hold on it.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

} // namespace

bool removeKeptCopyOfRunningProgram(const std::u16string &logFile, std::u16string &why)
{
    const std::wstring self = runningProgram();
    const std::u16string temporary = systemTemporaryDirectory();
    if (self.empty() || temporary.empty()) {
        why = u"no temporary folder to remove it from: " + lastErrorText();
        return false;
    }
    // The cleaner runs elevated: never from a folder where a standard user could have put a DLL
    // or a program of its name, as anyone may in C:\Windows\Temp.
    const std::u16string folder = win32::makeCleanerFolder(temporary, GetCurrentProcessId(), why);
    if (folder.empty())
        return false;
    const std::wstring cleaner = win32::toWide(folder) + L"\\brixelle-setup-removal.exe";
    if (!CopyFileW(self.c_str(), cleaner.c_str(), TRUE)) {
        why = u"it cannot be copied to the temporary folder: " + lastErrorText();
        RemoveDirectoryW(win32::toWide(folder).c_str());
        return false;
    }
    // The copy's file goes when the last handle to it is closed: the one it inherits, at its
    // end.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE deleteOnClose =
        CreateFileW(cleaner.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                    OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const std::wstring commandLine = L"\"" + cleaner + L"\" --remove-kept-copy "
        + std::to_wstring(GetCurrentProcessId()) + L" \"" + win32::toWide(logFile) + L"\"";
    if (!startWithOnlyHandle(cleaner, commandLine, deleteOnClose)) {
        why = u"the removal could not be started: " + lastErrorText();
        if (deleteOnClose != INVALID_HANDLE_VALUE)
            CloseHandle(deleteOnClose);
        else
            DeleteFileW(cleaner.c_str());
        RemoveDirectoryW(win32::toWide(folder).c_str());
        return false;
    }
    if (deleteOnClose != INVALID_HANDLE_VALUE) {
        CloseHandle(deleteOnClose);
    } else {
        // The copy cannot delete itself on this system: it goes at the next restart.
        MoveFileExW(cleaner.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        why = u"its temporary copy " + win32::fromWide(cleaner.c_str())
            + u" is removed at the next restart";
    }
    // The folder cannot go while the cleaner runs from it: it goes, empty, at the next restart.
    MoveFileExW(win32::toWide(folder).c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return true;
}

void leaveCleanerFolder()
{
    const std::wstring self = runningProgram();
    const std::size_t separator = self.find_last_of(L'\\');
    const std::u16string temporary = systemTemporaryDirectory();
    if (separator == std::wstring::npos || temporary.empty())
        return;
    const std::wstring folder = self.substr(0, separator);
    // Only from a folder made for a cleaner, never from wherever else this copy was started.
    const std::wstring stem = win32::toWide(temporary) + L"\\brixelle-setup-removal-";
    if (folder.compare(0, stem.size(), stem) != 0)
        return;
    // A running program's file may be renamed on the same volume; its deletion stays pending.
    const std::wstring leaving = win32::toWide(temporary) + L"\\brixelle-cleaner-"
        + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    if (MoveFileExW(self.c_str(), leaving.c_str(), 0))
        RemoveDirectoryW(folder.c_str());
}

} // namespace platform
