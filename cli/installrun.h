#pragma once

#include "commandrun.h"
#include "install/installselection.h"
#include "install/localcopies.h"

// --install: the window's defaults and checks, the downloads, the library unpacked on a thread
// of its own as soon as it is verified while the modules still arrive, then every version.
class InstallRun : public CommandRun
{
public:
    using CommandRun::CommandRun;
    int run() override;

protected:
    // The downloads and the installation of what `selection` chooses, what is here already
    // left as it is; the exit code.
    int installChosen(const InstallSelection &selection, const QStringList &versions,
                      bool withLibrary, LocalCopies::Purpose purpose);
};
