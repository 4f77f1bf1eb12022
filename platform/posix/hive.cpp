/*
 * Turns registry export text into a map of keys and back. parse() decodes the bytes to UTF-16,
 * splits them into lines, hands section headers to createKey() or deleteTree() and passes value
 * lines through parseData() to setValue(); serialize() walks the same map and writes UTF-8 with CR
 * LF. The map is keyed by the case-folded path without outer backslashes, while HiveKey::path
 * keeps the spelling. Lines that parse() cannot use are dropped without an error, so a caller that
 * means to write the result back has to ask isReadable() first.
 */
#include "hive.h"

#include "../textcodec.h"

#include <algorithm>
#include <cstdio>

namespace platform::posix {

namespace {

// Folds only a to z, so names that differ in the case of other letters stay distinct. The length
// never changes: parse() and subKeyNames() measure an offset on the folded text and cut the
// unfolded text there.
std::u16string folded(std::u16string text)
{
    for (auto &unit : text) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return text;
}

std::u16string trimmedPath(std::u16string path)
{
    while (!path.empty() && path.back() == u'\\')
        path.pop_back();
    while (!path.empty() && path.front() == u'\\')
        path.erase(path.begin());
    return path;
}

std::u16string decodeUtf16(const std::string &bytes, std::size_t start, bool bigEndian)
{
    std::u16string out;
    for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned first = static_cast<unsigned char>(bytes[i]);
        const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return out;
}

// UTF-16 with or without byte-order mark (a file that starts with an ASCII character in either
// byte order), or UTF-8 with or without one.
std::u16string decodeText(const std::string &bytes)
{
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && byte(0) == 0xFF && byte(1) == 0xFE)
        return decodeUtf16(bytes, 2, false);
    if (bytes.size() >= 2 && byte(0) == 0xFE && byte(1) == 0xFF)
        return decodeUtf16(bytes, 2, true);
    if (bytes.size() >= 2 && byte(0) != 0 && byte(1) == 0)
        return decodeUtf16(bytes, 0, false);
    if (bytes.size() >= 2 && byte(0) == 0 && byte(1) != 0)
        return decodeUtf16(bytes, 0, true);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return fromUtf8(bytes.substr(3));
    return fromUtf8(bytes);
}

std::vector<std::u16string> splitLines(const std::u16string &text)
{
    std::vector<std::u16string> lines;
    std::u16string line;
    for (char16_t unit : text) {
        if (unit == u'\n') {
            if (!line.empty() && line.back() == u'\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(unit);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Reads a quoted string at text[pos] ('"' expected); advances pos past the closing quote.
bool readQuoted(const std::u16string &text, std::size_t &pos, std::u16string &out)
{
    // Without an opening quote pos and out stay as they were; when the closing one is missing,
    // both have already changed, so callers must not use them after false.
    if (pos >= text.size() || text[pos] != u'"')
        return false;
    out.clear();
    for (++pos; pos < text.size(); ++pos) {
        const char16_t unit = text[pos];
        if (unit == u'\\' && pos + 1 < text.size()) {
            const char16_t next = text[++pos];
            out.push_back(next == u'n' ? u'\n' : next == u'r' ? u'\r' : next);
        } else if (unit == u'"') {
            ++pos;
            return true;
        } else {
            out.push_back(unit);
        }
    }
    return false;
}

int hexDigit(char16_t unit)
{
    if (unit >= u'0' && unit <= u'9')
        return unit - u'0';
    if (unit >= u'a' && unit <= u'f')
        return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F')
        return unit - u'A' + 10;
    return -1;
}

// Pairs up digits, with high holding the first of a pair or -1 between bytes. Separators are
// optional but may not split a byte: 0a,ff and 0aff both give 0x0A and 0xFF, while a,b and 0a,1
// fail. Empty text succeeds with no bytes.
bool parseHexBytes(const std::u16string &text, std::vector<std::uint8_t> &out)
{
    out.clear();
    int high = -1;
    for (char16_t unit : text) {
        if (unit == u',' || unit == u' ' || unit == u'\t' || unit == u'\\') {
            if (high >= 0)
                return false;
            continue;
        }
        const int digit = hexDigit(unit);
        if (digit < 0)
            return false;
        if (high < 0) {
            high = digit;
        } else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
            high = -1;
        }
    }
    return high < 0;
}

// Picks the form by its prefix, which must be in lower case. After false the value may be half
// filled, with its type already set, so parse() throws it away.
bool parseData(const std::u16string &text, RegistryValue &value)
{
    if (!text.empty() && text[0] == u'"') {
        std::size_t pos = 0;
        std::u16string string;
        if (!readQuoted(text, pos, string))
            return false;
        value.type = RegSz;
        value.data.clear();
        // Stored low byte first and closed by a two-byte zero: A becomes 41 00 00 00.
        // isPlainString() looks for that ending on the way back.
        for (char16_t unit : string) {
            value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            value.data.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        value.data.push_back(0);
        value.data.push_back(0);
        return true;
    }
    const std::u16string dword = u"dword:";
    if (text.compare(0, dword.size(), dword) == 0) {
        std::uint32_t number = 0;
        const std::u16string digits = text.substr(dword.size());
        // Eight hex digits fill the 32 bits exactly; a ninth would push the first one out.
        if (digits.empty() || digits.size() > 8)
            return false;
        for (char16_t unit : digits) {
            const int digit = hexDigit(unit);
            if (digit < 0)
                return false;
            number = number << 4 | static_cast<std::uint32_t>(digit);
        }
        value.type = RegDword;
        value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                      static_cast<std::uint8_t>(number >> 16),
                      static_cast<std::uint8_t>(number >> 24)};
        return true;
    }
    if (text.compare(0, 4, u"hex:") == 0) {
        value.type = RegBinary;
        return parseHexBytes(text.substr(4), value.data);
    }
    if (text.compare(0, 4, u"hex(") == 0) {
        // The type number is in hex: for hex(b): close is 5 and the type 11. A close of 4 means
        // that nothing stands between the parentheses.
        const std::size_t close = text.find(u"):");
        if (close == std::u16string::npos || close == 4)
            return false;
        std::uint32_t type = 0;
        for (std::size_t i = 4; i < close; ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0)
                return false;
            type = type << 4 | static_cast<std::uint32_t>(digit);
        }
        value.type = type;
        return parseHexBytes(text.substr(close + 2), value.data);
    }
    return false;
}

// Plain when the data is UTF-16 text with exactly one terminating zero at its end.
bool isPlainString(const RegistryValue &value, std::u16string &text)
{
    if (value.type != RegSz || value.data.size() < 2 || value.data.size() % 2 != 0)
        return false;
    text.clear();
    const std::size_t units = value.data.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(value.data[2 * i] | value.data[2 * i + 1] << 8);
        // For 41 00 00 00 there are two units and the zero is at index 1, so the text is plain. An
        // earlier zero fails, and serialize() then writes hex, which keeps what follows it.
        if (unit == 0)
            return i + 1 == units;
        // The export is read line by line, so a break inside the quotes would cut the value in
        // two.
        if (unit == u'\r' || unit == u'\n')
            return false;
        text.push_back(unit);
    }
    return false;
}

// Escaping byte by byte works on UTF-8, because backslash and quote never occur inside a
// multi-byte character.
std::string quoted(const std::u16string &text)
{
    std::string out = "\"";
    for (char c : toUtf8(text)) {
        if (c == '\\' || c == '"')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string hexData(const std::string &prefix, const std::vector<std::uint8_t> &data)
{
    // Wrapped as regedit wraps it, so that long values stay readable.
    std::string out = prefix;
    std::size_t column = out.size();
    char digits[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02x", data[i]);
        out += digits;
        column += 2;
        // Comma and wrap come only between bytes, so the last line never ends in a backslash that
        // would draw the following line into this value.
        if (i + 1 < data.size()) {
            out.push_back(',');
            ++column;
            // A continuation line starts at column 2 and each byte adds 3, so it wraps after 25
            // bytes, at 77. parseHexBytes() skips the two leading spaces when the text is read
            // again.
            if (column >= 76) {
                out += "\\\r\n  ";
                column = 2;
            }
        }
    }
    return out;
}

} // namespace

bool Hive::isReadable(const std::string &bytes)
{
    // Only blank space, or a registry export's header line first.
    for (const std::u16string &line : splitLines(decodeText(bytes))) {
        const std::size_t start = line.find_first_not_of(u" \t\r");
        if (start == std::u16string::npos)
            continue;
        const std::u16string header = line.substr(start);
        return header.rfind(u"Windows Registry Editor Version 5.00", 0) == 0
            || header.rfind(u"REGEDIT4", 0) == 0;
    }
    return true;
}

// Sections take effect in file order. A section that appears twice adds to the same key, a later
// value replaces an earlier one of the same name, and a removal affects only what came before it.
Hive Hive::parse(const std::string &bytes, const std::u16string &rootName)
{
    Hive hive;
    const std::vector<std::u16string> lines = splitLines(decodeText(bytes));
    const std::u16string rootPrefix = folded(rootName);
    HiveKey *current = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string line = lines[i];
        // Hex data continues on the next line after a trailing backslash.
        while (!line.empty() && line.back() == u'\\' && i + 1 < lines.size()
               && line.find(u"=hex") != std::u16string::npos) {
            // The condition looks at the joined line, so =hex from the first line carries the loop
            // over further continuations; ++i also keeps the outer loop from reading them again.
            line.pop_back();
            line += lines[++i];
        }
        std::size_t start = line.find_first_not_of(u" \t");
        if (start == std::u16string::npos || line[start] == u';')
            continue;
        line = line.substr(start);
        if (line[0] == u'[') {
            const std::size_t close = line.rfind(u']');
            // Cleared before the checks, so that values under a skipped or removed section do not
            // land in the previous key, which the removal may even have erased.
            current = nullptr;
            if (close == std::u16string::npos)
                continue;
            std::u16string path = line.substr(1, close - 1);
            const bool removal = !path.empty() && path[0] == u'-';
            if (removal)
                path.erase(path.begin());
            const std::u16string foldedPath = folded(path);
            // The root name must be followed by a backslash or the end; otherwise
            // HKEY_CURRENT_USERS would pass as HKEY_CURRENT_USER with an S below it.
            if (foldedPath.compare(0, rootPrefix.size(), rootPrefix) != 0
                || (foldedPath.size() > rootPrefix.size()
                    && foldedPath[rootPrefix.size()] != u'\\'))
                continue;
            // Cut from the unfolded path to keep the spelling: HKEY_CURRENT_USER\Software leaves
            // \Software after 17 units, then Software. A bare root leaves the empty path, which
            // createKey() accepts and deleteTree() refuses.
            const std::u16string below = trimmedPath(path.substr(rootPrefix.size()));
            if (removal)
                hive.deleteTree(below);
            else
                current = &hive.createKey(below);
            continue;
        }
        if (!current)
            continue;
        std::u16string name;
        std::size_t pos = 0;
        if (line[0] == u'@') {
            pos = 1;
        } else if (!readQuoted(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != u'=')
            continue;
        const std::u16string data = line.substr(pos + 1);
        if (data == u"-") {
            auto &values = current->values;
            const std::u16string key = folded(name);
            values.erase(std::remove_if(values.begin(), values.end(),
                                        [&](const HiveValue &v) { return folded(v.name) == key; }),
                         values.end());
            continue;
        }
        RegistryValue value;
        if (parseData(data, value))
            setValue(*current, name, value);
    }
    return hive;
}

// Parents come out before their subkeys, because a path sorts before the longer ones that begin
// with it. Subkeys without values are still written as bare headers, so that they survive the next
// parse().
std::string Hive::serialize(const std::u16string &rootName) const
{
    std::string out = "Windows Registry Editor Version 5.00\r\n";
    for (const auto &[foldedPath, key] : m_keys) {
        if (foldedPath.empty() && key.values.empty())
            continue;
        out += "\r\n[" + toUtf8(rootName) + (key.path.empty() ? "" : "\\" + toUtf8(key.path))
            + "]\r\n";
        for (const HiveValue &entry : key.values) {
            const std::string name = entry.name.empty() ? "@" : quoted(entry.name);
            std::u16string text;
            // The readable forms are used only where they lose nothing. A RegDword that is not
            // four bytes long, or a RegSz without its single terminator, falls through to hex with
            // the type number.
            if (isPlainString(entry.value, text)) {
                out += name + "=" + quoted(text);
            } else if (entry.value.type == RegDword && entry.value.data.size() == 4) {
                char digits[16];
                const auto &d = entry.value.data;
                std::snprintf(digits, sizeof digits, "%08x",
                              static_cast<unsigned>(d[0] | d[1] << 8 | d[2] << 16 | d[3] << 24));
                out += name + "=dword:" + digits;
            } else if (entry.value.type == RegBinary) {
                out += hexData(name + "=hex:", entry.value.data);
            } else {
                // Just large enough: 5 characters before the number, up to 8 digits, 2 characters
                // after it and the closing zero make 16.
                char prefix[16];
                std::snprintf(prefix, sizeof prefix, "=hex(%x):", entry.value.type);
                out += hexData(name + prefix, entry.value.data);
            }
            out += "\r\n";
        }
    }
    return out;
}

// The pointer leads into the map and holds until that key is deleted. The root is found only once
// createKey() was given an empty path; creating a subkey does not add it.
const HiveKey *Hive::findKey(const std::u16string &path) const
{
    const auto it = m_keys.find(folded(trimmedPath(path)));
    return it == m_keys.end() ? nullptr : &it->second;
}

HiveKey &Hive::createKey(const std::u16string &path)
{
    const std::u16string clean = trimmedPath(path);
    std::size_t end = 0;
    HiveKey *key = nullptr;
    // Parents first, so that every level exists and enumerates.
    do {
        // For A\B the first search finds 1 and makes A; the second starts at 2, finds nothing and
        // makes A\B. trimmedPath() must have removed a leading backslash, or the search would stay
        // at 0 forever. An empty path still runs once and makes the root.
        end = clean.find(u'\\', end + (end ? 1 : 0));
        const std::u16string prefix = clean.substr(0, end);
        auto [it, inserted] = m_keys.try_emplace(folded(prefix));
        if (inserted)
            it->second.path = prefix;
        key = &it->second;
    } while (end != std::u16string::npos);
    return *key;
}

bool Hive::deleteTree(const std::u16string &path)
{
    const std::u16string key = folded(trimmedPath(path));
    if (key.empty() || !m_keys.count(key))
        return false;
    const std::u16string below = key + u"\\";
    // The whole map is walked because a tree need not be one unbroken run: AB sorts between A and
    // A\B.
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it->first == key || it->first.compare(0, below.size(), below) == 0)
            it = m_keys.erase(it);
        else
            ++it;
    }
    return true;
}

std::vector<std::u16string> Hive::subKeyNames(const std::u16string &path) const
{
    std::vector<std::u16string> names;
    const std::u16string key = folded(trimmedPath(path));
    const std::u16string prefix = key.empty() ? key : key + u"\\";
    for (auto it = m_keys.lower_bound(prefix); it != m_keys.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0)
            break;
        // Leaves out the root itself, which matches the empty prefix, and deeper levels: for
        // Software, its subkey A is listed but A\B is not.
        if (it->first.size() == prefix.size()
            || it->first.find(u'\\', prefix.size()) != std::u16string::npos)
            continue;
        names.push_back(it->second.path.substr(prefix.size()));
    }
    return names;
}

const HiveValue *Hive::findValue(const HiveKey &key, const std::u16string &name)
{
    const std::u16string wanted = folded(name);
    for (const HiveValue &value : key.values) {
        if (folded(value.name) == wanted)
            return &value;
    }
    return nullptr;
}

// A value of the same name is replaced where it stands and keeps its first spelling. A new one is
// appended, which may move the vector and invalidate pointers from findValue().
void Hive::setValue(HiveKey &key, const std::u16string &name, const RegistryValue &value)
{
    const std::u16string wanted = folded(name);
    for (HiveValue &existing : key.values) {
        if (folded(existing.name) == wanted) {
            existing.value = value;
            return;
        }
    }
    key.values.push_back({name, value});
}

} // namespace platform::posix
