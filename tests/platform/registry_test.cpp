/*
 * Runs a table of cases against the registry calls and checks the exact bytes stored as well as
 * the text read back. writeRegistryString stores strings in a fixed 256-byte form, while
 * setRegistryValue takes the type and bytes from the caller, so the cases use the latter for
 * values the former would not produce. The fixture selects the registry and empties the base key
 * in both roots; the loop at the end empties it again before each case, so no case depends on
 * another.
 */
#include "testsandbox.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Keys used by the cases must lie under this one, since clear() deletes nothing else and the
// registry may be the real one.
const std::u16string kBase = u"Software\\BrixelleRegistryTest";

// Low byte first: u"A" becomes 41 00, and the terminator adds 00 00.
std::vector<std::uint8_t> utf16Bytes(const std::u16string &text, bool terminated)
{
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    if (terminated)
        bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// The terminator is counted in the data, so n characters take 2 * (n + 1) bytes.
RegistryValue stringValue(const std::u16string &text, std::uint32_t type = RegSz)
{
    return {type, utf16Bytes(text, true)};
}

// Fills up with zeros to the given size: u"1" with 256 gives 31 00 and then 254 zero bytes.
std::vector<std::uint8_t> padded(const std::u16string &text, std::size_t bytes)
{
    std::vector<std::uint8_t> data = utf16Bytes(text, false);
    data.resize(bytes, 0);
    return data;
}

class RegistryAccess : public testing::Test
{
protected:
    // The registry is chosen first, as clear() would otherwise work on the one selected before.
    void SetUp() override
    {
        testsandbox::useFreshRegistry();
        clear();
    }
    void TearDown() override { clear(); }
    // The results are ignored because deleting a key that is not there returns false, which is the
    // usual case here.
    static void clear()
    {
        deleteRegistryTree(RegistryRoot::CurrentUser, kBase);
        deleteRegistryTree(RegistryRoot::LocalMachine, kBase);
    }
};

struct Case
{
    const char *name;
    std::function<void()> run;
};

} // namespace

// The same table runs natively against the hive files and, in the cross build, against the
// Windows registry under Wine.
TEST_F(RegistryAccess, BehavesAsTheWindowsRegistry)
{
    const std::u16string key = kBase + u"\\Brixelle";
    // 200 characters are 400 bytes, beyond the 256-byte limit; the 128 of the next string are 256
    // bytes, exactly at it.
    const std::u16string longText(200, u'x');
    const std::u16string exact(128, u'y');

    const std::vector<Case> cases = {
        {"missing value reads empty",
         [&] {
             // Writing another value makes the key exist, so that only the value is missing; the
             // next case covers a missing key.
             writeRegistryString(key, u"Other", u"set");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Installdir"), u"");
         }},
        {"missing key reads empty",
         [&] {
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key + u"\\Nope", u"x"), u"");
         }},
        {"300-byte value reads empty, not cut",
         [&] {
             // 149 characters and the terminator make 150 units, or 300 bytes. Such a value is
             // given up as a whole rather than cut to the first 256 bytes.
             ASSERT_TRUE(setRegistryValue(RegistryRoot::LocalMachine, key, u"Big",
                                          stringValue(std::u16string(149, u'a'))));
             EXPECT_EQ(readRegistryString(RegistryRoot::LocalMachine, key, u"Big"), u"");
         }},
        {"256-byte value without terminator reads whole",
         [&] {
             // 128 units fill all 256 bytes and leave no zero at the end, so the reader has to
             // stop by length.
             ASSERT_TRUE(setRegistryValue(RegistryRoot::CurrentUser, key, u"Full",
                                          {RegSz, utf16Bytes(exact, false)}));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Full"), exact);
         }},
        {"odd-length string reads its last byte as a whole unit",
         [&] {
             // 41 00 is A; the single byte 42 left over is read as the unit 0042, which is B.
             ASSERT_TRUE(setRegistryValue(RegistryRoot::CurrentUser, key, u"Odd",
                                          {RegSz, {0x41, 0x00, 0x42}}));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Odd"), u"AB");
         }},
        {"trailing backslash kept",
         [&] {
             const std::u16string path = u"C:\\Program Files\\Autodesk\\3ds Max 2019\\";
             ASSERT_TRUE(setRegistryValue(RegistryRoot::LocalMachine, key, u"Installdir",
                                          stringValue(path)));
             EXPECT_EQ(readRegistryString(RegistryRoot::LocalMachine, key, u"Installdir"), path);
         }},
        {"expandable string returned unexpanded",
         [&] {
             // The string reader accepts this type as well as RegSz and leaves the variable name
             // in the text.
             ASSERT_TRUE(setRegistryValue(RegistryRoot::CurrentUser, key, u"Env",
                                          stringValue(u"%TEMP%\\x", RegExpandSz)));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Env"), u"%TEMP%\\x");
         }},
        {"one character stored as 256 bytes",
         [&] {
             writeRegistryString(key, u"autocheckversion", u"1");
             RegistryValue stored;
             // The raw query shows the padding, which the string read further down drops at the
             // first zero unit.
             ASSERT_TRUE(
                 queryRegistryValue(RegistryRoot::CurrentUser, key, u"autocheckversion", stored));
             EXPECT_EQ(stored.type, RegSz);
             EXPECT_EQ(stored.data, padded(u"1", 256));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"autocheckversion"),
                       u"1");
         }},
        {"200 characters stored and read as the first 128",
         [&] {
             writeRegistryString(key, u"Long", longText);
             RegistryValue stored;
             ASSERT_TRUE(queryRegistryValue(RegistryRoot::CurrentUser, key, u"Long", stored));
             // The cut text fills the 256 bytes by itself, so it is stored without a terminator.
             EXPECT_EQ(stored.data, utf16Bytes(longText.substr(0, 128), false));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Long"),
                       longText.substr(0, 128));
         }},
        {"exactly 128 characters read back whole",
         [&] {
             writeRegistryString(key, u"Exact", exact);
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Exact"), exact);
         }},
        {"a write replaces the earlier text",
         [&] {
             // The first text is the longer one, so anything left of it would show up behind the
             // second.
             writeRegistryString(key, u"Installdir", u"C:/first/longer/path");
             writeRegistryString(key, u"Installdir", u"D:/x");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"Installdir"), u"D:/x");
         }},
        {"names compare without regard to case",
         [&] {
             writeRegistryString(key, u"InstallLibdir", u"C:/lib");
             // Key and value names both differ in case from those written, while the text comes
             // back with its own case.
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser,
                                          u"SOFTWARE\\brixelleregistrytest\\BRIXELLE",
                                          u"installlibdir"),
                       u"C:/lib");
         }},
        {"parent keys created",
         [&] {
             const std::u16string deep = kBase + u"\\A\\B\\C";
             writeRegistryString(deep, u"v", u"deep");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, deep, u"v"), u"deep");
             // Deleting B takes C with it but leaves A, which is why the delete of A below still
             // finds a key.
             EXPECT_TRUE(deleteRegistryTree(RegistryRoot::CurrentUser, kBase + u"\\A\\B"));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, deep, u"v"), u"");
             EXPECT_TRUE(deleteRegistryTree(RegistryRoot::CurrentUser, kBase + u"\\A"));
         }},
        {"sub-keys listed in enumeration order",
         [&] {
             const std::u16string max = kBase + u"\\3dsMax";
             // Created in descending order, so the ascending list expected below cannot simply be
             // the order of creation.
             for (const char16_t *version : {u"18.0", u"17.0"})
                 ASSERT_TRUE(setRegistryValue(RegistryRoot::LocalMachine, max + u"\\" + version,
                                              u"Installdir", stringValue(u"C:\\x")));
             // A key one level further down, which must not be listed: only direct sub-keys are.
             ASSERT_TRUE(setRegistryValue(RegistryRoot::LocalMachine, max + u"\\17.0\\Deeper", u"v",
                                          stringValue(u"y")));
             // The entry already there must survive, since the call appends to the vector. What it
             // adds are full paths, not bare key names.
             std::vector<std::u16string> paths = {u"kept"};
             listRegistrySubKeys(max, paths);
             EXPECT_EQ(paths,
                       (std::vector<std::u16string> {u"kept", max + u"\\17.0", max + u"\\18.0"}));
         }},
        {"a missing key lists nothing",
         [&] {
             std::vector<std::u16string> paths;
             listRegistrySubKeys(kBase + u"\\3dsMaxDesign", paths);
             EXPECT_TRUE(paths.empty());
         }},
        {"delete tree removes values and sub-keys",
         [&] {
             writeRegistryString(key, u"InstallLibdir", u"C:/lib");
             writeRegistryString(key + u"\\2020", u"Installdir", u"C:/plugins");
             EXPECT_TRUE(deleteRegistryTree(RegistryRoot::CurrentUser, key));
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, u"InstallLibdir"), u"");
             EXPECT_EQ(
                 readRegistryString(RegistryRoot::CurrentUser, key + u"\\2020", u"Installdir"),
                 u"");
             // A second delete finds nothing and returns false, while the parent key stays even
             // though it is now empty.
             EXPECT_FALSE(deleteRegistryTree(RegistryRoot::CurrentUser, key));
             EXPECT_FALSE(registryKeyExists(RegistryRoot::CurrentUser, key));
             EXPECT_TRUE(registryKeyExists(RegistryRoot::CurrentUser, kBase));
         }},
        {"paths that do not fit the buffers are refused",
         [&] {
             // The base has 29 characters, so with the separator and 255 more the path comes to
             // 285.
             const std::u16string tooLong = kBase + u"\\" + std::u16string(255, u'k');
             writeRegistryString(tooLong, u"v", u"x");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, tooLong, u"v"), u"");
             EXPECT_FALSE(deleteRegistryTree(RegistryRoot::CurrentUser, tooLong));
             // A value name of 32 characters is refused while the 31 tried below fit, so the limit
             // lies exactly between them.
             writeRegistryString(key, std::u16string(32, u'n'), u"x");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, std::u16string(32, u'n')),
                       u"");
             const std::u16string name31(31, u'n');
             writeRegistryString(key, name31, u"fits");
             EXPECT_EQ(readRegistryString(RegistryRoot::CurrentUser, key, name31), u"fits");
         }},
    };
    // A failed ASSERT leaves only the lambda of its case, so the remaining cases still run; the
    // trace tells which one failed.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        c.run();
    }
}
