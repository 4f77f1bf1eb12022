#pragma once

#include "commandrun.h"

// --install: the window's defaults and checks, the downloads, the library unpacked on a thread
// of its own as soon as it is verified while the modules still arrive, then every version.
class InstallRun : public CommandRun
{
public:
    using CommandRun::CommandRun;
    int run() override;
};
