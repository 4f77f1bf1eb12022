#pragma once

#include <cstddef>
#include <string>

namespace platform::win32 {

// Copies text into a zero-filled buffer of N units. Returns false, leaving the buffer empty,
// when the text and its terminating zero do not fit.
template<std::size_t N> bool copyToBuffer(const std::u16string &text, wchar_t (&buffer)[N])
{
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");
    for (auto &unit : buffer)
        unit = 0;
    if (text.size() >= N)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = static_cast<wchar_t>(text[i]);
    return true;
}

inline std::wstring toWide(const std::u16string &text)
{
    return std::wstring(text.begin(), text.end());
}

inline std::u16string fromWide(const wchar_t *text)
{
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

} // namespace platform::win32
