#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// String access to the registry with the fixed buffers of the setup program: every failure
// yields an empty result or does nothing, and the callers treat an empty string as "not set".
namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// Buffer sizes in UTF-16 units, terminating zero included, and data sizes in bytes.
constexpr std::size_t kSubKeyBufferUnits = 255;
constexpr std::size_t kValueNameBufferUnits = 32;
constexpr std::size_t kValueDataBytes = 256;
constexpr std::size_t kEnumNameBufferUnits = 256;
constexpr std::size_t kEnumNameOfferedUnits = 255;

// Empty when the key or value is missing, unreadable or longer than kValueDataBytes; otherwise
// the data as UTF-16 up to the first zero unit.
std::u16string readRegistryString(RegistryRoot root, const std::u16string &subKey,
                                  const std::u16string &valueName);

// Under the current user's root: stores the first 128 units of text as a REG_SZ value of exactly
// kValueDataBytes bytes, zero-padded, creating missing keys on the way. Whether it was stored.
bool writeRegistryString(const std::u16string &subKey, const std::u16string &valueName,
                         const std::u16string &text);

// Under the local machine's root: appends subKey + '\' + name for every direct sub-key, in the
// registry's enumeration order.
void listRegistrySubKeys(const std::u16string &subKey, std::vector<std::u16string> &paths);

// Removes the key with all its values and sub-keys. Paths that do not fit the sub-key buffer are
// refused. Returns whether the key was removed.
bool deleteRegistryTree(RegistryRoot root, const std::u16string &subKey);
// Removes the key only when it holds no value and no sub-key; whether it did.
bool deleteEmptyRegistryKey(RegistryRoot root, const std::u16string &subKey);
// Whether the key can be opened.
bool registryKeyExists(RegistryRoot root, const std::u16string &subKey);
// Why the last call of this thread that changes the registry (a write or a removal) failed, in
// the system's words, as GetLastError tells it of other calls.
std::u16string lastRegistryFailure();
// Why the root cannot be read at all (which the calls above cannot tell from a missing key),
// naming it; empty when it can.
std::u16string registryProblem(RegistryRoot root);

// Raw values, for preparing and inspecting a registry outside the program's own string rules.
enum RegistryType : std::uint32_t {
    RegNone = 0,
    RegSz = 1,
    RegExpandSz = 2,
    RegBinary = 3,
    RegDword = 4,
    RegMultiSz = 7,
};

struct RegistryValue
{
    std::uint32_t type = RegNone;
    std::vector<std::uint8_t> data;
};

bool setRegistryValue(RegistryRoot root, const std::u16string &subKey,
                      const std::u16string &valueName, const RegistryValue &value);
bool queryRegistryValue(RegistryRoot root, const std::u16string &subKey,
                        const std::u16string &valueName, RegistryValue &value);

} // namespace platform
