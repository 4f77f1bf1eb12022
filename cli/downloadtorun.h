#pragma once

#include "commandrun.h"

// --download-to: every file fetched and verified once, into a folder with the server's layout,
// for installations without the network.
class DownloadToRun : public CommandRun
{
public:
    using CommandRun::CommandRun;
    int run() override;
};
