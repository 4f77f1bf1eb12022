/*
 * Returns an empty level for any executable, without opening it.
 */
#include "tests/support/manifest.h"

std::string requestedExecutionLevel(const std::u16string &)
{
    return {};
}
