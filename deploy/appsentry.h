#pragma once

#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"

#include <QString>
#include <QStringList>

// What Windows knows of the plug-in: its entry in the list of installed programs (Settings >
// Apps, which deployment tools read too), and the copy of the setup that the entry starts. Both
// follow what the registry records: while the plug-in is recorded for any 3ds Max version they
// are written (refreshed by every run), and once it is recorded for none they go. A run killed
// in between leaves what the next one puts right.
namespace appsentry {

// Under the local machine's root.
QString uninstallKey();
QString displayName();
QString publisher();
// The kept copy of the setup, and beside it the program that writes a user's values at logon
// after an installation for all users (see machinerecord.h).
QString keptCopy();
QString keptUserValuesProgram();

// Brings the entry and the kept copy in line with the versions of `hosts` recorded now; tells
// the log, and the report what failed.
void update(const HostTable &hosts, SetupReport &report);

// Whether this program is the kept copy, which cannot remove its own file while it runs.
bool isKeptCopy();

// The temporary copy's part of a removal by the kept copy (see platform/keptcopy.h): arguments
// are the kept copy's process id and its log. Returns the exit code.
int removeKeptCopyAfterExit(const QStringList &arguments);

} // namespace appsentry
