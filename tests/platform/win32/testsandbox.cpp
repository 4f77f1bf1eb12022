#include "../testsandbox.h"

#include <windows.h>

#include <string>

namespace testsandbox {

namespace {
// wchar_t has 16 bits on Windows, so the units are copied one for one and surrogate pairs stay
// whole.
std::wstring wide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}
} // namespace

std::u16string makeTemporaryDirectory()
{
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static unsigned counter = 0;
    for (;;) {
        // The process id keeps concurrent runs apart and the counter the calls within one run. A
        // name left over from earlier makes the creation fail, and the next number is tried.
        std::wstring path = std::wstring(base) + L"brixelle-test-"
            + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        if (CreateDirectoryW(path.c_str(), nullptr)) {
            for (auto &c : path) {
                if (c == L'\\')
                    c = L'/';
            }
            return std::u16string(path.begin(), path.end());
        }
    }
}

void removeTree(const std::u16string &path)
{
    const std::wstring root = wide(path);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + L"/*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Following these two entries would lead back into the same directory or up into its
            // parent.
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = root + L"/" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(std::u16string(child.begin(), child.end()));
            } else {
                // A read-only file cannot be deleted, so the attribute is cleared first.
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        // Closed before the directory is removed, since an open search handle would keep it in
        // place.
        FindClose(search);
    }
    SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(root.c_str());
}

void useFreshRegistry()
{
    // Each test run under Wine has a prefix of its own; the tests clear their keys themselves.
}

std::u16string copyOfThisProgram(const std::u16string &directory, const std::string &name)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The name is joined with a backslash although the directory uses forward slashes;
    // ~RunningProcess cuts the path at that last backslash to find the directory.
    const std::wstring path = wide(directory) + L"\\" + std::wstring(name.begin(), name.end());
    if (!CopyFileW(self, path.c_str(), FALSE))
        return {};
    return std::u16string(path.begin(), path.end());
}

bool fileExists(const std::u16string &path)
{
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

struct OneProcessor::Affinity
{
    DWORD_PTR mask = 0;
};

OneProcessor::OneProcessor()
    : m_before(std::make_unique<Affinity>())
{
    DWORD_PTR system = 0;
    DWORD_PTR &before = m_before->mask;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &before, &system) || before == 0)
        return;
    // Its lowest processor alone.
    m_held = SetProcessAffinityMask(GetCurrentProcess(), before & (~before + 1)) != 0;
}

OneProcessor::~OneProcessor()
{
    if (m_held)
        SetProcessAffinityMask(GetCurrentProcess(), m_before->mask);
}

RunningProcess::RunningProcess(const std::string &name)
{
    const std::u16string copy = copyOfThisProgram(makeTemporaryDirectory(), name);
    if (copy.empty())
        return;
    const std::wstring path = wide(copy);
    // Set before the process is started, so the destructor removes the copy even when the start
    // fails.
    m_path = std::string(path.begin(), path.end());
    // The quotes keep a path with spaces together. CreateProcessW may write to the command line,
    // so it needs a buffer that can be changed.
    std::wstring commandLine = L"\"" + path + L"\" --idle";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &info))
        return;
    CloseHandle(info.hThread);
    m_handle = reinterpret_cast<long long>(info.hProcess);
    m_started = true;
    WaitForInputIdle(info.hProcess, 2000);
}

void RunningProcess::stop()
{
    if (!m_started)
        return;
    HANDLE process = reinterpret_cast<HANDLE>(m_handle);
    TerminateProcess(process, 0);
    // TerminateProcess does not wait for the end, and the program file cannot be deleted while it
    // still runs.
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
    m_started = false;
}

RunningProcess::~RunningProcess()
{
    stop();
    if (!m_path.empty()) {
        const std::string dir = m_path.substr(0, m_path.rfind('\\'));
        removeTree(std::u16string(dir.begin(), dir.end()));
    }
}

} // namespace testsandbox
