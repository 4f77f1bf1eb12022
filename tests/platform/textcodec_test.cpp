/*
 * Checks the conversion from UTF-8 to UTF-16 with a table of valid and broken inputs, then the way
 * back for a surrogate without its partner.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

using namespace platform;

// Malformed input never vanishes: each bad sequence becomes U+FFFD, so a damaged name cannot
// turn into a shorter, different one.
TEST(TextCodec, MalformedInputBecomesReplacementCharacters)
{
    // The count of replacement characters matters too: E2 82 lacks its third byte and gives one
    // U+FFFD for both bytes, not one for each.
    const struct
    {
        const char *name;
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"plain", "3ds Max", u"3ds Max"},
        {"two-byte and three-byte", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", u"\u00E9t\u00E9 \u20AC"},
        {"four-byte becomes a surrogate pair", "x\xF0\x9F\xA7\xB1y", u"x\U0001F9F1y"},
        {"lone continuation byte", "a\x80z", u"a\uFFFDz"},
        {"sequence cut at the end", "ab\xE2\x82", u"ab\uFFFD"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8(c.bytes), c.text);
    }
    std::u16string loneSurrogate = u"a";
    // Appended as a number because a string literal may not name a lone surrogate.
    loneSurrogate.push_back(char16_t(0xD800));
    loneSurrogate += u"b";
    // The literal is split because the b would otherwise be read as another hex digit of \xBD.
    EXPECT_EQ(toUtf8(loneSurrogate),
              "a\xEF\xBF\xBD"
              "b");
}
