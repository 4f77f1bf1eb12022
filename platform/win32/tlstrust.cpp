#include "../tlstrust.h"

namespace platform {

bool tlsTrustsOnlyRootsGivenAtStart()
{
    return true;
}

} // namespace platform
