#pragma once

#include <string>

// UTF-8 and UTF-16 conversions for the layers that do not use Qt. Malformed input is replaced by
// U+FFFD rather than dropped, so a damaged name can never turn into a shorter, different one.
namespace platform {

std::u16string fromUtf8(const std::string &utf8);
std::string toUtf8(const std::u16string &utf16);

} // namespace platform
