#include "cleanerfolder.h"

#include "../systemerror.h"
#include "accesscontrol.h"
#include "widestring.h"

#include <windows.h>

namespace platform::win32 {

std::u16string makeCleanerFolder(const std::u16string &base, unsigned long processId,
                                 std::u16string &why)
{
    ProtectedAccess access(false);
    if (!access.isValid()) {
        why = u"the cleaner's folder cannot be given its access rights: " + lastErrorText();
        return {};
    }
    std::u16string parent = base;
    while (!parent.empty() && (parent.back() == u'\\' || parent.back() == u'/'))
        parent.pop_back();
    const std::wstring stem =
        toWide(parent) + L"\\brixelle-setup-removal-" + std::to_wstring(processId);
    for (int attempt = 0; attempt < 32; ++attempt) {
        const std::wstring folder = attempt == 0 ? stem : stem + L"-" + std::to_wstring(attempt);
        // Succeeds only for a name nothing holds: never an existing folder, a file or a junction.
        if (!CreateDirectoryW(folder.c_str(), access.attributes())) {
            if (GetLastError() == ERROR_ALREADY_EXISTS)
                continue;
            why = u"the cleaner's folder cannot be made in " + parent + u": " + lastErrorText();
            return {};
        }
        return std::u16string(folder.begin(), folder.end());
    }
    why = u"every name for the cleaner's folder in " + parent + u" is taken";
    return {};
}

} // namespace platform::win32
