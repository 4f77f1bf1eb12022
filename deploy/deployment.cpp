#include "deployment.h"

#include "appsentry.h"
#include "hosts/pluginrecord.h"
#include "machinerecord.h"

namespace deployment {

void conclude(const HostTable &hosts, bool forAllUsers, SetupReport &report)
{
    if (forAllUsers) {
        if (pluginrecord::versions(hosts).isEmpty())
            machinerecord::remove(report);
        else
            machinerecord::record(hosts, report);
    }
    appsentry::update(hosts, report);
}

} // namespace deployment
