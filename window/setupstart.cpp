#include "setupstart.h"

#include "brixellesetupdlg.h"
#include "window/hostguard.h"

#include <cstring>

namespace {

const char *const kOpen = "--open";

} // namespace

bool opensWindow(int argc, char *argv[])
{
    return argc < 2 || std::strncmp(argv[1], "--", 2) != 0 || std::strcmp(argv[1], kOpen) == 0;
}

bool startSetup(BrixelleSetupDlg &window, int argc, char *argv[])
{
    if (argc > 2 && std::strcmp(argv[1], kOpen) == 0) {
        window.setVersion(QString());
        const bool removal = std::strcmp(argv[2], "uninstall") == 0;
        if (!removal && std::strcmp(argv[2], "install") != 0)
            return true;
        // The same guard as the start page's buttons, which these pages are opened past.
        if (!ensureHostClosed(nullptr))
            return false;
        window.switchPage(removal ? BrixelleSetupDlg::UninstallPage
                                  : BrixelleSetupDlg::InstallPage);
        return true;
    }
    QString version;
    if (argc > 1) {
        window.versionGiven = true;
        version = QString::fromLocal8Bit(argv[1]);
    }
    window.setVersion(version);
    return true;
}
