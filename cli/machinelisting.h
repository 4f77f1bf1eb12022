#pragma once

#include "hosts/hostdiscovery.h"

#include <QString>

// What --list prints: every 3ds Max found with what is recorded for it, the library, and the
// record of an installation for all users; as plain text or as JSON for inventory scripts.
QString machineListing(const HostTable &hosts, bool json);
