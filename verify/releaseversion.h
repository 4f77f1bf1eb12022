#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace verify {

// A release's version as the maker signs it: one to four dot-separated decimal numbers ("1",
// "1.2", "2027.1.0.3"), compared number by number with a missing number counting as 0, so that
// "1.2" equals "1.2.0". A release signed without a version is "none", older than every version.
class ReleaseVersion
{
public:
    static constexpr std::size_t kMaxNumbers = 4;

    // None.
    ReleaseVersion() = default;
    static ReleaseVersion none() { return ReleaseVersion(); }
    // Empty for anything that is not a version: no number, more than four, an empty number, a
    // sign, a space, a leading zero ("1.02" would read as 1.2 to the setup and as less than 1.1
    // to a person) or a number beyond 32 bits.
    static std::optional<ReleaseVersion> parse(const std::string &text);

    bool isNone() const { return m_count == 0; }
    // The numbers as they were given ("1.2" stays "1.2"); empty for none.
    std::string toString() const;

    friend bool operator==(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) == 0;
    }
    friend bool operator!=(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) != 0;
    }
    friend bool operator<(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) < 0;
    }
    friend bool operator>(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) > 0;
    }
    friend bool operator<=(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) <= 0;
    }
    friend bool operator>=(const ReleaseVersion &a, const ReleaseVersion &b)
    {
        return compare(a, b) >= 0;
    }

private:
    static int compare(const ReleaseVersion &a, const ReleaseVersion &b);

    std::array<std::uint32_t, kMaxNumbers> m_numbers {};
    std::size_t m_count = 0;
};

} // namespace verify
