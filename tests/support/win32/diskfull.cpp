/*
 * Sets ERROR_DISK_FULL as the last error and returns the platform layer's text.
 */
#include "tests/support/diskfull.h"

#include "platform/systemerror.h"

#include <windows.h>

std::u16string diskFullText()
{
    SetLastError(ERROR_DISK_FULL);
    return platform::lastErrorText();
}
