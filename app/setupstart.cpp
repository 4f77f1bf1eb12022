#include "setupstart.h"

#include "brixellesetupdlg.h"

#include <cstring>

namespace {

const char *const kOpen = "--open";

} // namespace

bool opensWindow(int argc, char *argv[])
{
    // No argument, "2020" and "--open" open the window; "--quiet" does not.
    return argc < 2 || std::strncmp(argv[1], "--", 2) != 0 || std::strcmp(argv[1], kOpen) == 0;
}

void startSetup(BrixelleSetupDlg &window, int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], kOpen) == 0) {
        window.setVersion(QString());
        if (std::strcmp(argv[2], "uninstall") == 0)
            window.switchPage(BrixelleSetupDlg::UninstallPage);
        else if (std::strcmp(argv[2], "install") == 0)
            window.switchPage(BrixelleSetupDlg::InstallPage);
        return;
    }
    QString version;
    if (argc > 1) {
        window.versionGiven = true;
        version = QString::fromLocal8Bit(argv[1]);
    }
    window.setVersion(version);
}
