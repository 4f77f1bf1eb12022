/*
 * Settles the machine's record before the Windows entry, because appsentry::update() reads that
 * record for its versions and its silent removal command.
 */
#include "deployment.h"

#include "appsentry.h"
#include "install/installdefaults.h"
#include "machinerecord.h"

namespace deployment {

void conclude(const HostTable &hosts, bool forAllUsers, SetupReport &report)
{
    if (forAllUsers) {
        if (installdefaults::recordedVersions(hosts).isEmpty())
            machinerecord::remove(report);
        else
            machinerecord::record(hosts, report);
    }
    appsentry::update(hosts, report);
}

} // namespace deployment
