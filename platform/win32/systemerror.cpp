#include "../systemerror.h"

#include <windows.h>

#include <string>

namespace platform {

std::u16string lastErrorText()
{
    const DWORD error = GetLastError();
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::u16string message;
    if (length > 0 && text)
        message.assign(reinterpret_cast<const char16_t *>(text), length);
    LocalFree(text);
    // The system's text ends with a full stop and a line break; the callers add their own.
    while (!message.empty()
           && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u'.'
               || message.back() == u' '))
        message.pop_back();
    if (message.empty()) {
        const std::string number = std::to_string(error);
        message = u"error " + std::u16string(number.begin(), number.end());
    }
    return message;
}

} // namespace platform
