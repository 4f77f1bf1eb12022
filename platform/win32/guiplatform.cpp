#include "../guiplatform.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace platform {

void keepOwnGuiPlatform()
{
    // Qt tries the platforms of the list in turn, so one that is missing falls through to ours.
    const char *asked = std::getenv("QT_QPA_PLATFORM");
    if (asked == nullptr || *asked == '\0')
        return;
    const std::string setting = std::string("QT_QPA_PLATFORM=") + asked + ";windows";
    _putenv(setting.c_str());
}

bool highContrastOn()
{
    HIGHCONTRASTW setting {};
    setting.cbSize = sizeof(setting);
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(setting), &setting, 0))
        return false;
    return (setting.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

} // namespace platform
