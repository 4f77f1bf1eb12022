#pragma once

#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"

// The last step of every installation and removal, in the window and on the command line.
namespace deployment {

// Where the run was for all users, the record for the machine follows what is recorded now (see
// machinerecord.h); then what Windows lists (see appsentry.h).
void conclude(const HostTable &hosts, bool forAllUsers, SetupReport &report);

} // namespace deployment
