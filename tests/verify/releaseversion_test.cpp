#include "verify/releaseversion.h"

#include <gtest/gtest.h>

using verify::ReleaseVersion;

namespace {

ReleaseVersion version(const std::string &text)
{
    const std::optional<ReleaseVersion> parsed = ReleaseVersion::parse(text);
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(ReleaseVersion::none());
}

} // namespace

TEST(ReleaseVersionParse, OneToFourDecimalNumbersAndNothingElse)
{
    const struct
    {
        const char *text;
        bool isVersion;
        const char *written; // what toString() gives back
    } cases[] = {
        {"1", true, "1"},
        {"1.2", true, "1.2"},
        {"2.0.10", true, "2.0.10"},
        {"2027.1.0.3", true, "2027.1.0.3"},
        {"0", true, "0"},
        {"1.0.0", true, "1.0.0"},
        {"4294967295", true, "4294967295"},
        {"", false, ""},
        {"1.2.3.4.5", false, ""},
        {"1.", false, ""},
        {".1", false, ""},
        {"1..2", false, ""},
        {"1.2a", false, ""},
        {"v1.2", false, ""},
        {"-1", false, ""},
        {"+1", false, ""},
        {" 1.2", false, ""},
        {"1.2 ", false, ""},
        {"1,2", false, ""},
        {"01.2", false, ""},
        {"1.02", false, ""},
        {"4294967296", false, ""},
        {"99999999999999999999", false, ""},
        {"1.2\n", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ReleaseVersion> parsed = ReleaseVersion::parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.isVersion);
        if (parsed) {
            EXPECT_FALSE(parsed->isNone());
            EXPECT_EQ(parsed->toString(), c.written);
        }
    }
}

TEST(ReleaseVersionParse, AZeroInsideTheTextIsNoVersion)
{
    EXPECT_FALSE(ReleaseVersion::parse(std::string("1\0"
                                                   "2",
                                                   3))
                     .has_value());
}

TEST(ReleaseVersionCompare, MissingNumbersCountAsZero)
{
    const struct
    {
        const char *one;
        const char *other;
    } cases[] = {
        {"1.2", "1.2"},
        {"1.2", "1.2.0"},
        {"1", "1.0.0.0"},
        {"0", "0.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.one) + " / " + c.other);
        const ReleaseVersion one = version(c.one);
        const ReleaseVersion other = version(c.other);
        EXPECT_TRUE(one == other);
        EXPECT_FALSE(one != other);
        EXPECT_FALSE(one < other);
        EXPECT_FALSE(one > other);
        EXPECT_TRUE(one <= other);
        EXPECT_TRUE(one >= other);
        EXPECT_TRUE(other == one);
    }
}

TEST(ReleaseVersionCompare, NumberByNumberNotAsText)
{
    const struct
    {
        const char *older;
        const char *newer;
    } cases[] = {
        {"1.2", "1.3"},
        {"1.2", "1.10"},
        {"1.9.9.9", "2"},
        {"1.2", "1.2.0.1"},
        {"2.0.9", "2.0.10"},
        {"9", "10"},
        {"2026.12", "2027.1.0.3"},
        {"4294967294", "4294967295"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.older) + " < " + c.newer);
        const ReleaseVersion older = version(c.older);
        const ReleaseVersion newer = version(c.newer);
        EXPECT_TRUE(older < newer);
        EXPECT_TRUE(older <= newer);
        EXPECT_TRUE(older != newer);
        EXPECT_FALSE(older == newer);
        EXPECT_FALSE(older > newer);
        EXPECT_FALSE(older >= newer);
        EXPECT_TRUE(newer > older);
        EXPECT_TRUE(newer >= older);
        EXPECT_FALSE(newer < older);
        EXPECT_FALSE(newer <= older);
    }
}

TEST(ReleaseVersionCompare, NoneIsOlderThanEveryVersionAndEqualToItself)
{
    const ReleaseVersion none = ReleaseVersion::none();
    EXPECT_TRUE(none.isNone());
    EXPECT_TRUE(ReleaseVersion().isNone());
    EXPECT_EQ(none.toString(), "");
    EXPECT_TRUE(none == ReleaseVersion());
    for (const char *text : {"0", "0.0.0.0", "1", "4294967295"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(none < version(text));
        EXPECT_TRUE(version(text) > none);
        EXPECT_FALSE(none == version(text));
    }
}
