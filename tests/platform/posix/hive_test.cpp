/*
 * Feeds registry export text to Hive and compares the keys and values it yields, then builds a
 * hive in memory and sends it through serialize and parse. Strings are compared either as decoded
 * text or as raw bytes, the latter where length and terminators matter. The remaining test covers
 * lines that delete entries or cannot be parsed.
 */
#include "platform/posix/hive.h"

#include <gtest/gtest.h>

using platform::RegistryValue;
using platform::posix::Hive;

namespace {

// Widens each character with a zero byte, so it is right for ASCII alone: 'A' becomes 41 00, or 00
// 41 in big-endian order.
std::string utf16(const std::string &ascii, bool bigEndian, bool withMark)
{
    std::string out;
    if (withMark)
        out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        out.push_back(bigEndian ? '\0' : c);
        out.push_back(bigEndian ? c : '\0');
    }
    return out;
}

std::u16string stringOf(const Hive &hive, const std::u16string &key, const std::u16string &name)
{
    // The marker text keeps an absent key or value distinct from one that holds an empty string.
    const auto *k = hive.findKey(key);
    const auto *v = k ? Hive::findValue(*k, name) : nullptr;
    if (!v)
        return u"<missing>";
    std::u16string text;
    for (std::size_t i = 0; i + 1 < v->value.data.size(); i += 2) {
        // The low byte comes first: 0x33 0x00 gives the character '3'. Reading stops at the first
        // zero unit, so padding after the terminator does not show here.
        const char16_t unit = static_cast<char16_t>(v->value.data[i] | v->value.data[i + 1] << 8);
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

// Backslashes are escaped twice, once for C++ and once for the export format: four here are two in
// the text and one in the value. Blob continues on a second line.
const char *const kExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Autodesk\\3dsMax\\21.0]\r\n"
    "\"Installdir\"=\"C:\\\\Program Files\\\\Autodesk\\\\3ds Max 2019\\\\\"\r\n"
    "\"Language\"=dword:00000409\r\n"
    "\"Blob\"=hex:01,02,\\\r\n"
    "  03\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Elsewhere]\r\n"
    "\"x\"=\"not this root\"\r\n";

} // namespace

TEST(HiveFormat, ReadsRegeditExportsInUtf8AndUtf16)
{
    // Six encodings of the same text: UTF-8 with and without a mark, and UTF-16 in both byte
    // orders, each with and without one.
    for (const std::string &bytes :
         {std::string(kExport), utf16(kExport, false, true), std::string("\xEF\xBB\xBF") + kExport,
          utf16(kExport, false, false), utf16(kExport, true, false), utf16(kExport, true, true)}) {
        EXPECT_TRUE(Hive::isReadable(bytes));
        const Hive hive = Hive::parse(bytes, u"HKEY_LOCAL_MACHINE");
        // Key and value names are given in another case than in the export, as lookup must ignore
        // case.
        EXPECT_EQ(stringOf(hive, u"software\\autodesk\\3DSMAX\\21.0", u"installdir"),
                  u"C:\\Program Files\\Autodesk\\3ds Max 2019\\");
        const auto *key = hive.findKey(u"SOFTWARE\\Autodesk\\3dsMax\\21.0");
        ASSERT_NE(key, nullptr);
        // The dword 00000409 is kept as four bytes, lowest first.
        EXPECT_EQ(Hive::findValue(*key, u"Language")->value.data,
                  (std::vector<std::uint8_t> {0x09, 0x04, 0, 0}));
        EXPECT_EQ(Hive::findValue(*key, u"Blob")->value.data,
                  (std::vector<std::uint8_t> {1, 2, 3}));
        // This section belongs to the other root, so parsing for HKEY_LOCAL_MACHINE must drop it.
        EXPECT_EQ(hive.findKey(u"Software\\Elsewhere"), nullptr);
        // Parents of a section exist, so that they enumerate.
        EXPECT_EQ(hive.subKeyNames(u"SOFTWARE\\Autodesk"), std::vector<std::u16string> {u"3dsMax"});
    }
}

TEST(HiveFormat, WritesWhatItReadsBack)
{
    Hive hive;
    auto &key = hive.createKey(u"Software\\Vantorix\\Brixelle\\2020");
    // A string of one character in a 256-byte buffer: all the zeros after it must survive the
    // round trip, not just the text.
    RegistryValue padded {platform::RegSz, std::vector<std::uint8_t>(256, 0)};
    padded.data[0] = '1';
    Hive::setValue(key, u"autocheckversion", padded);
    RegistryValue quoted {platform::RegSz, {'a', 0, '"', 0, '\\', 0, 0, 0}};
    Hive::setValue(key, u"Quoted", quoted);
    // An empty name stands for the key's default value, which the format writes as @.
    Hive::setValue(key, u"", RegistryValue {platform::RegDword, {1, 0, 0, 0}});

    const std::string text = hive.serialize(u"HKEY_CURRENT_USER");
    EXPECT_EQ(text.rfind("Windows Registry Editor Version 5.00\r\n", 0), 0u);
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Vantorix\\Brixelle\\2020]"),
              std::string::npos);
    EXPECT_NE(text.find("\"Quoted\"=\"a\\\"\\\\\""), std::string::npos);
    EXPECT_NE(text.find("@=dword:00000001"), std::string::npos);

    const Hive back = Hive::parse(text, u"HKEY_CURRENT_USER");
    const auto *k = back.findKey(u"Software\\Vantorix\\Brixelle\\2020");
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(Hive::findValue(*k, u"autocheckversion")->value.data, padded.data);
    EXPECT_EQ(Hive::findValue(*k, u"quoted")->value.data, quoted.data);
    EXPECT_EQ(Hive::findValue(*k, u"")->value.type, platform::RegDword);
}

TEST(HiveFormat, AppliesRemovalLinesAndSkipsDamagedOnes)
{
    // Lines take effect in order: gone is set and then deleted, and key C is created and then
    // removed. The malformed hex digit and the missing quote cost only their own lines, so keep is
    // the one value left in B.
    const std::string text = "Windows Registry Editor Version 5.00\n"
                             "[HKEY_CURRENT_USER\\A\\B]\n"
                             "\"keep\"=\"1\"\n"
                             "\"gone\"=\"2\"\n"
                             "\"gone\"=-\n"
                             "\"bad\"=hex:0g\n"
                             "\"unterminated=\"x\"\n"
                             "; a comment\n"
                             "[HKEY_CURRENT_USER\\A\\C]\n"
                             "[-HKEY_CURRENT_USER\\A\\C]\n";
    const Hive hive = Hive::parse(text, u"HKEY_CURRENT_USER");
    const auto *b = hive.findKey(u"A\\B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->values.size(), 1u);
    EXPECT_EQ(stringOf(hive, u"A\\B", u"keep"), u"1");
    EXPECT_EQ(hive.findKey(u"A\\C"), nullptr);
    EXPECT_EQ(hive.subKeyNames(u"A"), std::vector<std::u16string> {u"B"});
}
