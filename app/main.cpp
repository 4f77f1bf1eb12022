#include "app/brixellesetupdlg.h"
#include "app/screenfit.h"
#include "app/setupstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    fitWindowToScreen(argc, argv, windowgeometry::smallestSize());
    QApplication application(argc, argv);

    BrixelleSetupDlg window;
    startSetup(window, argc, argv);
    window.show();
    return application.exec();
}
