/*
 * Sets errno to ENOSPC and returns the platform layer's text for it.
 */
#include "tests/support/diskfull.h"

#include "platform/systemerror.h"

#include <cerrno>

std::u16string diskFullText()
{
    errno = ENOSPC;
    return platform::lastErrorText();
}
