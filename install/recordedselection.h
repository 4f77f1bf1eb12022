#pragma once

#include "hosts/hostdiscovery.h"
#include "installselection.h"

// What the registry records as installed, as a selection: every version of `hosts` recorded,
// in its recorded plug-in directory, and the library where it is recorded (the row unticked
// when none is). Empty when nothing is recorded.
InstallSelection recordedSelection(const HostTable &hosts);
