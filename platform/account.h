#pragma once

namespace platform {

// Whether this process runs as the system's own account (Windows' LocalSystem, as deployment
// tools run setups), whose profile and current-user registry are no artist's. Elsewhere the
// registry's user named SYSTEM stands for it (see the hive store).
bool runsAsLocalSystem();

} // namespace platform
