#pragma once

#include <optional>
#include <string>

namespace platform {

// Whether this process runs as the system's own account (Windows' LocalSystem, as deployment
// tools run setups), whose profile and current-user registry are no artist's. Elsewhere the
// registry's user named SYSTEM stands for it (see the hive store).
bool runsAsLocalSystem();

// A process elevated with another account's password: a standard user typed an administrator's
// credentials at the elevation prompt, so this process's current-user registry and profile are
// the administrator's, not those of the user signed in to the logon session.
struct ForeignElevation
{
    std::u16string account; // who this process runs as
    std::u16string sessionUser; // who is signed in to the session it runs in
};
// Set only when both names are known and differ. The system's own account, which has no session
// user, never counts. Elsewhere the logon session's user is staged by BRIXELLE_SESSION_USER and
// the process's account is the registry's user.
std::optional<ForeignElevation> foreignElevation();

// Where files that every user of the machine may read and add to belong: Windows' public
// documents; elsewhere a folder beside the registry's hives, which are this backend's machine.
std::u16string sharedDocumentsDirectory();

} // namespace platform
