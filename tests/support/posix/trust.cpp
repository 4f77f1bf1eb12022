/*
 * Reports success for any authority and changes nothing.
 */
#include "tests/support/trust.h"

bool trustAuthority(const std::string &)
{
    return true;
}
