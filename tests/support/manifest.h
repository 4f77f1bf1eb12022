#pragma once

#include <string>

// The execution level an executable's own manifest asks Windows for ("asInvoker",
// "requireAdministrator", ...): what decides whether starting it prompts for elevation. Empty
// when it carries no manifest or none that names a level, and always where executables carry no
// manifests (anything but Windows).
std::string requestedExecutionLevel(const std::u16string &executable);
