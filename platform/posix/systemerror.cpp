/*
 * Words the current errno, so call it before anything else changes errno.
 */
#include "../systemerror.h"
#include "../textcodec.h"

#include <cerrno>
#include <cstring>

namespace platform {

std::u16string lastErrorText()
{
    return fromUtf8(std::strerror(errno));
}

} // namespace platform
