#pragma once

#include "installrun.h"

// --repair: every recorded version and the recorded library compared with what is published,
// and only what differs or is missing fetched and put back.
class RepairRun : public InstallRun
{
public:
    using InstallRun::InstallRun;
    int run() override;
};
