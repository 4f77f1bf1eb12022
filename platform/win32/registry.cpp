/*
 * Reads, writes, lists and deletes registry keys and values under the machine's or the current
 * user's root. Some functions copy their names into fixed buffers and give up when a name is
 * refused, while setRegistryValue() and queryRegistryValue() pass strings of any length. Calls
 * checked through succeeded() leave their reason in a text for each thread, which
 * lastRegistryFailure() returns. A success does not clear that text, so it should be read only
 * straight after a failure.
 */
#include "../registry.h"
#include "../systemerror.h"
#include "widestring.h"

#include <windows.h>

namespace platform {

using win32::copyToBuffer;

namespace {
HKEY rootHandle(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}
} // namespace

std::u16string readRegistryString(RegistryRoot root, const std::u16string &subKey,
                                  const std::u16string &valueName)
{
    std::u16string result;
    wchar_t keyBuffer[kSubKeyBufferUnits];
    wchar_t nameBuffer[kValueNameBufferUnits];
    if (!copyToBuffer(subKey, keyBuffer) || !copyToBuffer(valueName, nameBuffer))
        return result;

    HKEY key = nullptr;
    if (RegOpenKeyW(rootHandle(root), keyBuffer, &key) != ERROR_SUCCESS)
        return result;
    // A stored string need not end in a zero, so the loop below stops at the first zero or at the
    // end of the array, whichever comes first.
    wchar_t data[kValueDataBytes / sizeof(wchar_t)] = {};
    DWORD size = kValueDataBytes;
    // Data larger than the buffer makes the call fail. A missing key, a missing value and an empty
    // string thus all look the same to the caller: an empty result.
    if (RegQueryValueExW(key, nameBuffer, nullptr, nullptr, reinterpret_cast<BYTE *>(data), &size)
        == ERROR_SUCCESS) {
        for (std::size_t i = 0; i < kValueDataBytes / sizeof(wchar_t) && data[i]; ++i)
            result.push_back(static_cast<char16_t>(data[i]));
    }
    RegCloseKey(key);
    return result;
}

namespace {

// One text for each thread, so a failure on one thread never replaces the reason another is about
// to read.
thread_local std::u16string registryFailure;

// Whether the call succeeded; where not, its reason is kept for lastRegistryFailure().
bool succeeded(LONG status)
{
    if (status == ERROR_SUCCESS)
        return true;
    // Registry calls return their status instead of setting the last error, so it is put there for
    // lastErrorText() to describe.
    SetLastError(static_cast<DWORD>(status));
    registryFailure = lastErrorText();
    return false;
}

} // namespace

std::u16string lastRegistryFailure()
{
    return registryFailure;
}

bool writeRegistryString(const std::u16string &subKey, const std::u16string &valueName,
                         const std::u16string &text)
{
    wchar_t keyBuffer[kSubKeyBufferUnits];
    wchar_t nameBuffer[kValueNameBufferUnits];
    if (!copyToBuffer(subKey, keyBuffer) || !copyToBuffer(valueName, nameBuffer))
        return succeeded(ERROR_BUFFER_OVERFLOW);
    // The value is stored at the full kValueDataBytes whatever the text's length, so the array is
    // zeroed first: the rest is then zeros, at the first of which readRegistryString() stops.
    wchar_t data[kValueDataBytes / sizeof(wchar_t)] = {};
    for (std::size_t i = 0; i < text.size() && i < kValueDataBytes / sizeof(wchar_t); ++i)
        data[i] = static_cast<wchar_t>(text[i]);

    HKEY key = nullptr;
    // A key that cannot be opened is created. Only the failure to create it is recorded, since a
    // missing key is an ordinary case.
    if (RegOpenKeyW(HKEY_CURRENT_USER, keyBuffer, &key) != ERROR_SUCCESS
        && !succeeded(RegCreateKeyW(HKEY_CURRENT_USER, keyBuffer, &key)))
        return false;
    const bool stored = succeeded(RegSetValueExW(
        key, nameBuffer, 0, REG_SZ, reinterpret_cast<const BYTE *>(data), kValueDataBytes));
    RegCloseKey(key);
    return stored;
}

// Adds to paths without clearing it, and each entry is a whole path under the root: subKey
// "Software\A" with a key "B" gives "Software\A\B". Errors are not reported; they only leave
// entries out.
void listRegistrySubKeys(const std::u16string &subKey, std::vector<std::u16string> &paths)
{
    wchar_t keyBuffer[kSubKeyBufferUnits];
    if (!copyToBuffer(subKey, keyBuffer))
        return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyBuffer, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    DWORD count = 0;
    if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr)
        == ERROR_SUCCESS) {
        for (DWORD index = 0; index < count; ++index) {
            wchar_t name[kEnumNameBufferUnits] = {};
            // Set anew for each key, because the call replaces it with the length of the name
            // found; a short name would otherwise leave too little room for a longer one after it.
            DWORD length = kEnumNameOfferedUnits;
            if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr)
                == ERROR_SUCCESS)
                paths.push_back(subKey + u"\\" + win32::fromWide(name));
        }
    }
    RegCloseKey(key);
}

bool deleteRegistryTree(RegistryRoot root, const std::u16string &subKey)
{
    wchar_t keyBuffer[kSubKeyBufferUnits];
    // An empty path would clear the whole root.
    if (subKey.empty() || !copyToBuffer(subKey, keyBuffer))
        return succeeded(ERROR_BUFFER_OVERFLOW);
    // This removes the key itself along with everything below it. A key that does not exist is a
    // failure here, with its reason kept.
    return succeeded(RegDeleteTreeW(rootHandle(root), keyBuffer));
}

bool deleteEmptyRegistryKey(RegistryRoot root, const std::u16string &subKey)
{
    wchar_t keyBuffer[kSubKeyBufferUnits];
    // Failures up to the deletion itself, a key that is not empty included, return false without
    // recording a reason, so lastRegistryFailure() may then still hold an older one.
    if (subKey.empty() || !copyToBuffer(subKey, keyBuffer))
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootHandle(root), keyBuffer, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD subKeys = 0;
    DWORD values = 0;
    const LONG queried = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr,
                                          nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    RegCloseKey(key);
    // RegDeleteKeyW would take the values with it.
    return queried == ERROR_SUCCESS && subKeys == 0 && values == 0
        && succeeded(RegDeleteKeyW(rootHandle(root), keyBuffer));
}

bool registryKeyExists(RegistryRoot root, const std::u16string &subKey)
{
    wchar_t keyBuffer[kSubKeyBufferUnits];
    if (!copyToBuffer(subKey, keyBuffer))
        return false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootHandle(root), keyBuffer, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    // Only the opening matters, so the handle is given back at once.
    RegCloseKey(key);
    return true;
}

// Returns an empty text when the root is usable, and otherwise the root's name followed by the
// system's reason.
std::u16string registryProblem(RegistryRoot root)
{
    HKEY key = nullptr;
    const LONG opened = RegOpenKeyExW(rootHandle(root), L"Software", 0, KEY_READ, &key);
    if (opened == ERROR_SUCCESS) {
        RegCloseKey(key);
        return {};
    }
    // A missing Software key still shows that the root itself answers, so it is no problem.
    if (opened == ERROR_FILE_NOT_FOUND)
        return {};
    SetLastError(static_cast<DWORD>(opened));
    return std::u16string(root == RegistryRoot::LocalMachine ? u"HKEY_LOCAL_MACHINE"
                                                             : u"HKEY_CURRENT_USER")
        + u": " + lastErrorText();
}

bool setRegistryValue(RegistryRoot root, const std::u16string &subKey,
                      const std::u16string &valueName, const RegistryValue &value)
{
    const std::wstring keyText = win32::toWide(subKey);
    const std::wstring nameText = win32::toWide(valueName);
    HKEY key = nullptr;
    // Opens the key or creates it, together with any missing keys on the way to it.
    if (!succeeded(RegCreateKeyExW(rootHandle(root), keyText.c_str(), 0, nullptr, 0, KEY_WRITE,
                                   nullptr, &key, nullptr)))
        return false;
    // Type and bytes are stored exactly as given, so for string types the data has to bring its
    // own terminating zero.
    const bool stored =
        succeeded(RegSetValueExW(key, nameText.c_str(), 0, value.type, value.data.data(),
                                 static_cast<DWORD>(value.data.size())));
    RegCloseKey(key);
    return stored;
}

bool queryRegistryValue(RegistryRoot root, const std::u16string &subKey,
                        const std::u16string &valueName, RegistryValue &value)
{
    const std::wstring keyText = win32::toWide(subKey);
    const std::wstring nameText = win32::toWide(valueName);
    HKEY key = nullptr;
    if (RegOpenKeyExW(rootHandle(root), keyText.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // Without a buffer the call only reports type and size, so that the data can be given just the
    // room it needs.
    LONG rc = RegQueryValueExW(key, nameText.c_str(), nullptr, &type, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
        value.type = type;
        value.data.assign(size, 0);
        rc = RegQueryValueExW(key, nameText.c_str(), nullptr, &type, value.data.data(), &size);
        // The value can change between the two calls. If it shrank, the size now holds the real
        // length and the surplus is cut; if it grew, the second call fails. By then value has been
        // altered, so it should be used only after a true.
        value.data.resize(size);
    }
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

} // namespace platform
