#include "setupstart.h"

#include "brixellesetupdlg.h"

void startSetup(BrixelleSetupDlg &window, int argc, char *argv[])
{
    QString version;
    if (argc > 1) {
        window.versionGiven = true;
        version = QString::fromLocal8Bit(argv[1]);
    }
    window.setVersion(version);
}
