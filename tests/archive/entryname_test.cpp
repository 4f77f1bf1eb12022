/*
 * Compares cleanEntryName's result with a table of stored names, exactly, so a changed separator
 * fails too.
 */
#include "archive/entryname.h"

#include <gtest/gtest.h>

using archive::cleanEntryName;

TEST(EntryName, CleanedNamesStayUnderTheBase)
{
    // A ".." takes everything before it along only when a separator follows: "a/../../b.txt"
    // becomes "b.txt", but "a/.." stays.
    const struct
    {
        std::u16string stored;
        std::u16string cleaned;
    } cases[] = {
        {u"C:\\Windows\\x.dll", u"Windows\\x.dll"},
        {u"/etc/x", u"etc/x"},
        {u"\\\\server\\x", u"server\\x"},
        {u"a/../../b.txt", u"b.txt"},
        {u"dir\\..\\..\\x", u"x"},
        {u"../x", u"x"},
        {u"a/b/c.txt", u"a/b/c.txt"},
        {u"C:/", u""},
        {u"C:C:\\x", u"x"},
        {u"..\\..\\..\\x", u"x"},
        {u"a/..\\b", u"b"},
        {u"a\\../b", u"b"},
        {u"./x", u"./x"},
        {u"a/..", u"a/.."},
        {u"...\\x", u"...\\x"},
    };
    for (const auto &c : cases) {
        // Narrowing char16_t to char loses nothing while the stored names are ASCII.
        SCOPED_TRACE(std::string(c.stored.begin(), c.stored.end()));
        EXPECT_EQ(cleanEntryName(c.stored), c.cleaned);
    }
}
