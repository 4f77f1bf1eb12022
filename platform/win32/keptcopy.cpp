/*
 * Names the folder of the kept copy and starts the removal of the running program's file. Windows
 * does not let a running program delete its own file, so the program copies itself to the
 * temporary folder and starts that copy with the removal option, its own process id and the log
 * file's path. The temporary copy must vanish too: a delete-on-close handle, inherited by the new
 * process, sees to that, with a restart as the fallback.
 */
#include "../keptcopy.h"

#include "../systemerror.h"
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
    wchar_t temporary[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (self.empty() || length == 0 || length > MAX_PATH) {
        why = u"no temporary folder to remove it from: " + lastErrorText();
        return false;
    }
    // The process id in the name keeps two runs at the same time from using the same file.
    const std::wstring cleaner = std::wstring(temporary) + L"brixelle-setup-removal-"
        + std::to_wstring(GetCurrentProcessId()) + L".exe";
    if (!CopyFileW(self.c_str(), cleaner.c_str(), FALSE)) {
        why = u"it cannot be copied to the temporary folder: " + lastErrorText();
        return false;
    }
    // The copy's file goes when the last handle to it is closed: the one it inherits, at its
    // end.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    // A failure here is not fatal: the copy is then started without a handle, and its file is left
    // for the next restart.
    HANDLE deleteOnClose =
        CreateFileW(cleaner.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                    OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    const std::wstring commandLine = L"\"" + cleaner + L"\" --remove-kept-copy "
        + std::to_wstring(GetCurrentProcessId()) + L" \"" + win32::toWide(logFile) + L"\"";
    if (!startWithOnlyHandle(cleaner, commandLine, deleteOnClose)) {
        why = u"the removal could not be started: " + lastErrorText();
        // Nothing runs from the copy, so it goes at once: closing the last delete-on-close handle
        // removes it, and without such a handle it is deleted by name.
        if (deleteOnClose != INVALID_HANDLE_VALUE)
            CloseHandle(deleteOnClose);
        else
            DeleteFileW(cleaner.c_str());
        return false;
    }
    if (deleteOnClose != INVALID_HANDLE_VALUE) {
        // The new process holds its own inherited handle by now, so closing ours leaves the file
        // in place until that process ends.
        CloseHandle(deleteOnClose);
        return true;
    }
    // The copy cannot delete itself on this system: it goes at the next restart.
    MoveFileExW(cleaner.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    // The removal did start, so the result is true although why is filled: here it carries a
    // notice, not a failure.
    why = u"its temporary copy " + win32::fromWide(cleaner.c_str())
        + u" is removed at the next restart";
    return true;
}

} // namespace platform
