#include "../account.h"

#include "hivestore.h"

namespace platform {

bool runsAsLocalSystem()
{
    return posix::HiveStore::userName() == "SYSTEM";
}

} // namespace platform
