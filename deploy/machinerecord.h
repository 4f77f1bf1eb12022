#pragma once

#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"

#include <QString>
#include <QStringList>

// An installation for every user of the machine, as deployment tools make it (as the system
// account, or with --all-users). The files are the machine's; the plug-in's values, which 3ds Max
// reads from each user's own registry, are recorded once for the machine and reach each user at
// their next logon through Active Setup, whose stub runs the small program kept beside the setup.
namespace machinerecord {

// Both under the local machine's root.
QString machineKey();
QString activeSetupKey();

bool exists();
// The versions recorded for all users, among those of `hosts`.
QStringList versions(const HostTable &hosts);
QString library();

// After an installation for all users: records the values that it wrote for the current user
// (the installing account) for the machine, and asks Windows, through a newer Active Setup
// version, to bring them to every user again.
void record(const HostTable &hosts, SetupReport &report);
// Writes the recorded values as the current user's own: the stub's job, and the first step of a
// removal for all users. Whether there was a record.
bool applyToCurrentUser();
// Once nothing is installed for all users: the record and the Active Setup entry go. Users'
// values stay as they are: they name files that are gone, which the plug-in's start-up script
// is no longer there to read, and a later setup of theirs lists them as missing.
void remove(SetupReport &report);

} // namespace machinerecord
