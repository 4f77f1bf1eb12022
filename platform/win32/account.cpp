#include "../account.h"

#include <windows.h>

#include <vector>

namespace platform {

bool runsAsLocalSystem()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    const bool known = size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && IsWellKnownSid(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid,
                          WinLocalSystemSid);
    CloseHandle(token);
    return known;
}

} // namespace platform
