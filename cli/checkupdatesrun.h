#pragma once

#include "commandrun.h"

// --check-updates: the signatures of what is installed fetched and compared with it, nothing
// written; tells each recorded row and exits UpdateAvailable when any would change.
class CheckUpdatesRun : public CommandRun
{
public:
    using CommandRun::CommandRun;
    int run() override;
};
