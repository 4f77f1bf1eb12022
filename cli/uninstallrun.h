#pragma once

#include "commandrun.h"

// --uninstall: the versions and the library options of the removal page, with its guards.
class UninstallRun : public CommandRun
{
public:
    using CommandRun::CommandRun;
    int run() override;
};
