#include "../paths.h"

namespace platform {

bool backslashIsSeparator()
{
    return true;
}

} // namespace platform

namespace platform {

std::u16string privateTemporaryDirectory(const std::u16string &systemTemporaryDirectory)
{
    return systemTemporaryDirectory;
}

} // namespace platform
