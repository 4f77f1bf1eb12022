#include "app/brixellesetupdlg.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Keeps the 600 by 785 window and its pixel-sized fonts at their size on scaled screens.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication application(argc, argv);

    BrixelleSetupDlg window;
    QString version;
    if (argc > 1) {
        window.versionGiven = true;
        version = QString::fromLocal8Bit(argv[1]);
    }
    window.setVersion(version);
    window.show();
    return application.exec();
}
