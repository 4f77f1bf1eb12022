#include "tests/support/wine.h"

bool runsUnderWine()
{
    return false;
}
