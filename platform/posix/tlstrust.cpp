#include "../tlstrust.h"

namespace platform {

bool tlsTrustsOnlyRootsGivenAtStart()
{
    return false;
}

} // namespace platform
