#include "bundledfont.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

void useBundledFont()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/rc/fonts/DejaVuSans.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return;
    // In pixels, not points: a point is a different number of pixels on each system's
    // notion of a logical inch, and the pages are laid out in pixels.
    QFont font(families.first());
    font.setPixelSize(12);
    QApplication::setFont(font);
}
