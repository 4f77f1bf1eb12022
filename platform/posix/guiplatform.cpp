#include "../guiplatform.h"

namespace platform {

void keepOwnGuiPlatform() { }

bool highContrastOn()
{
    return false;
}

} // namespace platform
