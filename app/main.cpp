#include "app/brixellesetupdlg.h"
#include "app/setupstart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Keeps the 600 by 785 window and its pixel-sized fonts at their size on scaled screens.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);

    BrixelleSetupDlg window;
    startSetup(window, argc, argv);
    window.show();
    return application.exec();
}
