#include "../guiplatform.h"

namespace platform {

void keepOwnGuiPlatform() { }

} // namespace platform
