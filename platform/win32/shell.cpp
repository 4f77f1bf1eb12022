#include "../shell.h"
#include "widestring.h"

#include <windows.h>
// after windows.h, which it builds on
#include <shellapi.h>

namespace platform {

void shellOpen(const std::u16string &file)
{
    static_assert(kShellPathUnits == MAX_PATH, "the shell's own limit");
    wchar_t path[MAX_PATH];
    // A path that does not fit is not cut: a shortened path could name another program.
    if (!win32::copyToBuffer(file, path))
        return;
    ShellExecuteW(nullptr, L"open", path, nullptr, nullptr, SW_SHOWDEFAULT);
}

} // namespace platform
