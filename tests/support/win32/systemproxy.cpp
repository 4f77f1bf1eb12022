#include "tests/support/systemproxy.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

const wchar_t kConnections[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";
const wchar_t kValue[] = L"DefaultConnectionSettings";

// The record as the Internet settings keep it: a header (its mark, a counter, flags), then the
// proxy, the list of hosts that bypass it and the address of a PAC script, each as a length and
// its bytes.
std::vector<BYTE> record(const std::string &proxy)
{
    const DWORD kMark = 0x46, kDirect = 1, kThroughProxy = 2;
    std::vector<DWORD> words {kMark, 1, proxy.empty() ? kDirect : kDirect | kThroughProxy};
    std::vector<BYTE> bytes(reinterpret_cast<const BYTE *>(words.data()),
                            reinterpret_cast<const BYTE *>(words.data() + words.size()));
    const auto field = [&bytes](const std::string &text) {
        const DWORD length = DWORD(text.size());
        bytes.insert(bytes.end(), reinterpret_cast<const BYTE *>(&length),
                     reinterpret_cast<const BYTE *>(&length) + sizeof length);
        bytes.insert(bytes.end(), text.begin(), text.end());
    };
    field(proxy);
    field(""); // nothing bypasses it
    field(""); // no PAC script
    bytes.resize(bytes.size() + 32, 0); // what Windows keeps after them, unused here
    return bytes;
}

HKEY openConnections()
{
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, kConnections, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                    &key, nullptr);
    return key;
}

} // namespace

SystemProxySetting::SystemProxySetting(const std::string &hostAndPort)
{
    HKEY key = openConnections();
    if (!key)
        return;
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(key, kValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        before.resize(size);
        RegQueryValueExW(key, kValue, nullptr, &type, reinterpret_cast<BYTE *>(before.data()),
                         &size);
        hadBefore = true;
    }
    const std::vector<BYTE> bytes = record(hostAndPort);
    RegSetValueExW(key, kValue, 0, REG_BINARY, bytes.data(), DWORD(bytes.size()));
    RegCloseKey(key);
}

SystemProxySetting::~SystemProxySetting()
{
    HKEY key = openConnections();
    if (!key)
        return;
    if (hadBefore)
        RegSetValueExW(key, kValue, 0, REG_BINARY, reinterpret_cast<const BYTE *>(before.data()),
                       DWORD(before.size()));
    else
        RegDeleteValueW(key, kValue);
    RegCloseKey(key);
}
