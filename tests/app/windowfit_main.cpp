// Starts the setup window as the program does, on whatever screen the X server has, and checks
// that the whole window lies inside the screen's available area. Prints the scale and geometry.
#include "sandbox.h"

#include "app/brixellesetupdlg.h"
#include "app/screenfit.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

int main(int argc, char *argv[])
{
    fitWindowToScreen(argc, argv, BrixelleSetupDlg::windowSize());
    QApplication application(argc, argv);
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.show();
    QApplication::processEvents();
    const QScreen *screen = window.screen();
    const QRect available = screen->availableGeometry();
    const QRect placed = window.frameGeometry();
    const qreal ratio = window.devicePixelRatioF();
    std::printf("scale %.3f: window %dx%d at (%d, %d) device pixels, available %dx%d\n", ratio,
                qRound(placed.width() * ratio), qRound(placed.height() * ratio),
                qRound(placed.x() * ratio), qRound(placed.y() * ratio),
                qRound(available.width() * ratio), qRound(available.height() * ratio));
    return available.contains(placed) && window.size() == BrixelleSetupDlg::windowSize() ? 0 : 1;
}
