#include "app/brixellesetupdlg.h"
#include "app/screenfit.h"
#include "app/setupstart.h"
#include "cli/commandline.h"
#include "cli/unattendedsetup.h"
#include "platform/console.h"

#include <QApplication>

#include <cstring>

int main(int argc, char *argv[])
{
    // A first argument that starts with "--" asks for the setup without a window: no GUI
    // application is made at all.
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        platform::attachParentConsole();
        QCoreApplication application(argc, argv);
        return UnattendedSetup(CommandLine::parse(QCoreApplication::arguments().mid(1))).run();
    }

    fitWindowToScreen(argc, argv, windowgeometry::smallestSize());
    QApplication application(argc, argv);

    BrixelleSetupDlg window;
    startSetup(window, argc, argv);
    window.show();
    return application.exec();
}
