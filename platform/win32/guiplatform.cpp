#include "../guiplatform.h"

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

} // namespace platform
