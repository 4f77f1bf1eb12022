#include "releaseversion.h"

namespace verify {

std::optional<ReleaseVersion> ReleaseVersion::parse(const std::string &text)
{
    ReleaseVersion version;
    std::size_t position = 0;
    for (;;) {
        if (version.m_count == kMaxNumbers)
            return std::nullopt;
        const std::size_t start = position;
        std::uint64_t number = 0;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
            number = number * 10 + static_cast<std::uint64_t>(text[position] - '0');
            if (number > UINT32_MAX)
                return std::nullopt;
            ++position;
        }
        const std::size_t digits = position - start;
        if (digits == 0 || (digits > 1 && text[start] == '0'))
            return std::nullopt;
        version.m_numbers[version.m_count++] = static_cast<std::uint32_t>(number);
        if (position == text.size())
            return version;
        if (text[position] != '.')
            return std::nullopt;
        ++position;
    }
}

std::string ReleaseVersion::toString() const
{
    std::string text;
    for (std::size_t i = 0; i < m_count; ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(m_numbers[i]);
    }
    return text;
}

int ReleaseVersion::compare(const ReleaseVersion &a, const ReleaseVersion &b)
{
    // None is older even than "0".
    if (a.isNone() != b.isNone())
        return a.isNone() ? -1 : 1;
    for (std::size_t i = 0; i < kMaxNumbers; ++i) {
        if (a.m_numbers[i] != b.m_numbers[i])
            return a.m_numbers[i] < b.m_numbers[i] ? -1 : 1;
    }
    return 0;
}

} // namespace verify
