/*
 * Answers from the hive store's user name and directory instead of the operating system's own user
 * ids.
 */
#include "../account.h"

#include "../textcodec.h"
#include "hivestore.h"

#include <cstdlib>

namespace platform {

bool runsAsLocalSystem()
{
    return posix::HiveStore::userName() == "SYSTEM";
}

std::optional<ForeignElevation> foreignElevation()
{
    const std::string account = posix::HiveStore::userName();
    const char *sessionUser = std::getenv("BRIXELLE_SESSION_USER");
    // The null and empty tests come first, because comparing account with a null pointer is
    // undefined. The names must match exactly, case included.
    if (account.empty() || account == "SYSTEM" || !sessionUser || !*sessionUser
        || account == sessionUser)
        return std::nullopt;
    return ForeignElevation {fromUtf8(account), fromUtf8(sessionUser)};
}

std::u16string sharedDocumentsDirectory()
{
    return fromUtf8(posix::HiveStore::directory() + "/Users/Public/Documents");
}

} // namespace platform
