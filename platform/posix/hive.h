#pragma once

#include "../registry.h"

#include <map>
#include <string>
#include <vector>

namespace platform::posix {

struct HiveValue
{
    std::u16string name; // empty for the default value
    RegistryValue value;
};

struct HiveKey
{
    std::u16string path; // below the root, as first written, e.g. Software\Vantorix
    std::vector<HiveValue> values;
};

// One registry root held in memory, read from and written as registry export text. Key and
// value names compare without regard to case; keys enumerate in their case-folded order, as the
// Windows registry keeps them.
class Hive
{
public:
    // Accepts UTF-8 and UTF-16 (either byte order), with or without byte-order mark, CR LF or
    // LF. Sections of another root are ignored.
    static Hive parse(const std::string &bytes, const std::u16string &rootName);
    // Whether the bytes are a registry export (or empty): what is not must never be rewritten.
    static bool isReadable(const std::string &bytes);
    std::string serialize(const std::u16string &rootName) const;

    const HiveKey *findKey(const std::u16string &path) const;
    HiveKey &createKey(const std::u16string &path); // with all missing parents
    bool deleteTree(const std::u16string &path);
    std::vector<std::u16string> subKeyNames(const std::u16string &path) const;

    static const HiveValue *findValue(const HiveKey &key, const std::u16string &name);
    static void setValue(HiveKey &key, const std::u16string &name, const RegistryValue &value);

private:
    std::map<std::u16string, HiveKey> m_keys; // by case-folded path; the root itself is ""
};

} // namespace platform::posix
