#include "../passwordprompt.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {
struct ConsoleHandle
{
    explicit ConsoleHandle(const wchar_t *name)
        : handle(CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr))
    {
    }
    ~ConsoleHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    HANDLE handle;
};
} // namespace

bool askPassword(const std::string &prompt, std::string &password)
{
    // Only where the input is the console itself: a run whose input was taken elsewhere is a
    // script's, which would wait forever for an answer typed nowhere.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    ConsoleHandle output(L"CONOUT$");
    DWORD shown = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetConsoleMode(input, &shown))
        return false;
    SetConsoleMode(input, (shown & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    if (output.handle != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteConsoleA(output.handle, prompt.data(), static_cast<DWORD>(prompt.size()), &written,
                      nullptr);
    }
    std::wstring line;
    bool ended = false;
    for (;;) {
        wchar_t unit = 0;
        DWORD got = 0;
        if (!ReadConsoleW(input, &unit, 1, &got, nullptr) || got != 1)
            break;
        if (unit == L'\n') {
            ended = true;
            break;
        }
        line.push_back(unit);
    }
    SetConsoleMode(input, shown);
    if (output.handle != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteConsoleA(output.handle, "\r\n", 2, &written, nullptr);
    }
    if (!line.empty() && line.back() == L'\r')
        line.pop_back();
    password.clear();
    if (!line.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                             nullptr, 0, nullptr, nullptr);
        password.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), password.data(),
                            size, nullptr, nullptr);
    }
    SecureZeroMemory(line.data(), line.size() * sizeof(wchar_t));
    return ended;
}

} // namespace platform
