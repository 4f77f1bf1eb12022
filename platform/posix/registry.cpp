/*
 * Reads and changes registry keys and values that HiveStore keeps in hives. Readers load a hive,
 * look the key up in it and copy the result out. Changes run as a callback inside
 * HiveStore::update, whose return value tells whether the change was stored, while the reason for
 * a failure goes into a variable that lastRegistryFailure hands out. The string functions first
 * hold names against the fixed buffer sizes; the raw set and query functions take names as they
 * come.
 */
#include "../registry.h"
#include "hivestore.h"

#include <functional>

namespace platform {

using posix::Hive;
using posix::HiveKey;
using posix::HiveStore;

namespace {
// The Windows buffers hold one unit less than their size: the rest is the terminating zero.
bool fitsBuffer(const std::u16string &text, std::size_t units)
{
    // With a buffer of 32 units, a name of 31 fits and a name of 32 does not.
    return text.size() < units;
}

bool namesFit(const std::u16string &subKey, const std::u16string &valueName)
{
    return fitsBuffer(subKey, kSubKeyBufferUnits) && fitsBuffer(valueName, kValueNameBufferUnits);
}
} // namespace

std::u16string readRegistryString(RegistryRoot root, const std::u16string &subKey,
                                  const std::u16string &valueName)
{
    std::u16string result;
    if (!namesFit(subKey, valueName))
        return result;
    const Hive hive = HiveStore::load(root);
    const HiveKey *key = hive.findKey(subKey);
    const auto *value = key ? Hive::findValue(*key, valueName) : nullptr;
    // Data of exactly kValueDataBytes must pass, because writeRegistryString gives its values that
    // very size.
    if (!value || value->value.data.size() > kValueDataBytes)
        return result;
    const auto &data = value->value.data;
    // An odd last byte reads as a unit whose high byte is zero, as Windows hands it over.
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const unsigned high = i + 1 < data.size() ? data[i + 1] : 0u;
        // The low byte comes first: bytes 0x42 0x01 make 0x42 | 0x01 << 8 = 0x0142, as the shift
        // binds tighter than the or.
        const char16_t unit = static_cast<char16_t>(data[i] | high << 8);
        if (unit == 0)
            break;
        result.push_back(unit);
    }
    return result;
}

namespace {

// One per thread, so a failure on another thread cannot replace the reason before the caller has
// read it.
thread_local std::u16string registryFailure;

} // namespace

std::u16string lastRegistryFailure()
{
    return registryFailure;
}

bool writeRegistryString(const std::u16string &subKey, const std::u16string &valueName,
                         const std::u16string &text)
{
    if (!namesFit(subKey, valueName)) {
        registryFailure = u"the key's or the value's name is too long";
        return false;
    }
    RegistryValue value;
    value.type = RegSz;
    // All 256 bytes start as zero, so shorter text ends in zero units. Text of 128 units or more
    // fills them without a terminator, and readRegistryString then stops at the end of the data.
    value.data.assign(kValueDataBytes, 0);
    for (std::size_t i = 0; i < text.size() && i < kValueDataBytes / 2; ++i) {
        value.data[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
        value.data[2 * i + 1] = static_cast<std::uint8_t>(text[i] >> 8);
    }
    return HiveStore::update(
        RegistryRoot::CurrentUser,
        [&](Hive &hive) {
            Hive::setValue(hive.createKey(subKey), valueName, value);
            return true;
        },
        registryFailure);
}

void listRegistrySubKeys(const std::u16string &subKey, std::vector<std::u16string> &paths)
{
    if (!fitsBuffer(subKey, kSubKeyBufferUnits))
        return;
    const Hive hive = HiveStore::load(RegistryRoot::LocalMachine);
    if (!hive.findKey(subKey))
        return;
    for (const std::u16string &name : hive.subKeyNames(subKey)) {
        // A name longer than the units offered cannot be fetched and is skipped.
        if (name.size() < kEnumNameOfferedUnits)
            paths.push_back(subKey + u"\\" + name);
    }
}

namespace {

// Removes the key with everything below it, where `removable` allows; whether it did. Where
// the hive could be written but the key was not removable, `refusal` is the failure's reason.
bool removeKey(RegistryRoot root, const std::u16string &subKey,
               const std::function<bool(const Hive &)> &removable, const char16_t *refusal)
{
    if (subKey.empty() || !fitsBuffer(subKey, kSubKeyBufferUnits))
        return false;
    bool removed = false;
    const bool stored = HiveStore::update(
        root,
        [&](Hive &hive) {
            // The condition is tested on the same hive that deleteTree then changes, so an
            // emptiness test and the removal see the same state. Returning false tells update that
            // nothing was removed.
            removed = removable(hive) && hive.deleteTree(subKey);
            return removed;
        },
        registryFailure);
    // Where storing failed, the reason that update was given to fill in must stay, so it is
    // replaced only when the key itself was the obstacle.
    if (stored && !removed)
        registryFailure = refusal;
    return stored && removed;
}

} // namespace

bool deleteRegistryTree(RegistryRoot root, const std::u16string &subKey)
{
    return removeKey(
        root, subKey, [](const Hive &) { return true; }, u"the key does not exist");
}

bool deleteEmptyRegistryKey(RegistryRoot root, const std::u16string &subKey)
{
    return removeKey(
        root, subKey,
        [&subKey](const Hive &hive) {
            const HiveKey *key = hive.findKey(subKey);
            // A missing key is refused here too, before its values are touched, which is why the
            // refusal text below names both cases.
            return key && key->values.empty() && hive.subKeyNames(subKey).empty();
        },
        u"the key does not exist, or holds something");
}

bool registryKeyExists(RegistryRoot root, const std::u16string &subKey)
{
    // A path too long for the buffer counts as a key that does not exist.
    return fitsBuffer(subKey, kSubKeyBufferUnits) && HiveStore::load(root).findKey(subKey);
}

std::u16string registryProblem(RegistryRoot root)
{
    return HiveStore::problem(root);
}

bool setRegistryValue(RegistryRoot root, const std::u16string &subKey,
                      const std::u16string &valueName, const RegistryValue &value)
{
    return HiveStore::update(
        root,
        [&](Hive &hive) {
            Hive::setValue(hive.createKey(subKey), valueName, value);
            return true;
        },
        registryFailure);
}

bool queryRegistryValue(RegistryRoot root, const std::u16string &subKey,
                        const std::u16string &valueName, RegistryValue &value)
{
    const Hive hive = HiveStore::load(root);
    const HiveKey *key = hive.findKey(subKey);
    const auto *found = key ? Hive::findValue(*key, valueName) : nullptr;
    // The caller's value is left as it was when the key or the value is missing.
    if (!found)
        return false;
    value = found->value;
    return true;
}

} // namespace platform
