// Starts the setup window as the program does, on whatever screen the display has, shows every
// page and the download dialog with its rows in each language the window speaks, and checks
// that each is drawn whole: the window fits the screen at a scale of at least 1, no visible
// widget lies outside an ancestor or shows other pixels in the window than drawn alone, no text
// is larger than its widget or has a character that no font draws, and with up to four
// versions every row shows without scrolling.
// Prints the scale, and one line of geometry per widget for comparing builds (a download row's
// widgets within their row, what lies below the rows from the dialog's foot); exits 1 on a fault.
// Usage: page_check VERSIONS   (BRIXELLE_PAGE_LANGUAGES: the languages, if not all)
#include "sandbox.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/installpath.h"
#include "window/screenfit.h"
#include "window/windowlanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTcpServer>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

int faults = 0;

void fault(const QString &page, const QString &what)
{
    // UTF-8 on both systems, so that the two builds' reports compare.
    std::fprintf(stderr, "%s: %s\n", page.toUtf8().constData(), what.toUtf8().constData());
    ++faults;
}

QString nameOf(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        name += QLatin1Char(' ') + button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(widget))
        name += QLatin1Char(' ') + label->text().left(24);
    return name;
}

// The characters of a text that the widget's font, with the system's fallbacks, draws as the
// box a font gives for a character it lacks (glyph 0): ones that no font here has.
QString undrawnCharacters(const QWidget *widget, const QString &text)
{
    QString undrawn;
    for (const uint character : text.toUcs4()) {
        const QString alone = QString::fromUcs4(&character, 1);
        if (QChar::isSpace(character) || undrawn.contains(alone))
            continue;
        QTextLayout layout(alone, widget->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.glyphIndexes().contains(0))
                undrawn += alone;
        }
    }
    return undrawn;
}

// Inside a scroll area's viewport, what lies outside it is scrolled, not cut.
bool scrolled(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QScrollArea *>(up))
            return true;
    }
    return false;
}

// Where a widget is reported: within its download row, if it is in one. The download dialog
// stacks as many rows as downloads run at once, as many as the setup has processors; each row
// passes the fonts' rounding of a pixel or two on to every row below it, so rows are compared
// by their size and their widgets within them, not by their place in the dialog.
QWidget *reportedWithin(QWidget *top, QWidget *widget)
{
    for (QWidget *up = widget; up && up != top; up = up->parentWidget()) {
        if (qobject_cast<DownloadWidget *>(up))
            return up;
    }
    return top;
}

// Whether a widget of the download dialog lies below all of its rows, where the rows' rounding
// adds up as it does for the rows themselves: such a widget is reported from the dialog's foot.
bool belowTheRows(QWidget *top, QWidget *widget)
{
    const QList<DownloadWidget *> rows = top->findChildren<DownloadWidget *>();
    if (rows.isEmpty() || reportedWithin(top, widget) != top)
        return false;
    const int y = widget->mapTo(top, QPoint(0, 0)).y();
    return std::all_of(rows.cbegin(), rows.cend(), [&](DownloadWidget *row) {
        return y >= row->mapTo(top, QPoint(0, row->height())).y();
    });
}

void checkWidget(const QString &page, QWidget *top, QWidget *widget, bool rowsScroll)
{
    const QRect own = QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    QRect reported =
        QRect(widget->mapTo(reportedWithin(top, widget), QPoint(0, 0)), widget->size());
    if (belowTheRows(top, widget))
        reported.moveTop(own.y() - top->height());
    std::printf("%s | %s | %d %d %d %d\n", page.toUtf8().constData(),
                nameOf(widget).toUtf8().constData(), reported.x(), reported.y(), reported.width(),
                reported.height());
    if (!(rowsScroll && scrolled(widget))) {
        for (QWidget *up = widget->parentWidget(); up && up != top->parentWidget();
             up = up->parentWidget()) {
            const QRect room = QRect(up->mapTo(top, QPoint(0, 0)), up->size());
            if (!room.contains(own)) {
                fault(page, QStringLiteral("%1 is cut by %2").arg(nameOf(widget), nameOf(up)));
                break;
            }
        }
    }
    // Text needs what the widget's own size hint asks for; a line edit scrolls its text.
    const bool hasText = qobject_cast<QLabel *>(widget) || qobject_cast<QAbstractButton *>(widget);
    if (hasText) {
        const QSize wanted = widget->sizeHint();
        const auto *label = qobject_cast<QLabel *>(widget);
        const bool wraps = label && label->wordWrap();
        if (wanted.height() > widget->height() || (!wraps && wanted.width() > widget->width()))
            fault(page,
                  QStringLiteral("%1 needs %2x%3, has %4x%5")
                      .arg(nameOf(widget))
                      .arg(wanted.width())
                      .arg(wanted.height())
                      .arg(widget->width())
                      .arg(widget->height()));
    }
    QString text;
    if (const auto *label = qobject_cast<QLabel *>(widget))
        text = label->text();
    else if (const auto *button = qobject_cast<QAbstractButton *>(widget))
        text = button->text();
    if (const QString undrawn = undrawnCharacters(widget, text); !undrawn.isEmpty())
        fault(page, QStringLiteral("%1 draws \"%2\" as a box").arg(nameOf(widget), undrawn));
    if (qobject_cast<QLineEdit *>(widget) && widget->minimumSizeHint().height() > widget->height())
        fault(page, QStringLiteral("%1 is too low for its text").arg(nameOf(widget)));
}

// A widget is drawn whole when, drawn alone at its place in the window, it gives the window's
// own pixels wherever it is opaque: an ancestor that clips it or a sibling drawn over it would
// change them. Drawn at the same place, its text falls on the same fractions of a pixel as in
// the window; a few shades are left to the rounding of blends. Returns the pixels that differ.
int pixelsNotShown(QWidget *top, QWidget *widget, const QImage &shown, QImage &alone)
{
    const QPoint offset = widget->mapTo(top, QPoint(0, 0));
    alone.fill(Qt::transparent);
    {
        QPainter painter(&alone);
        widget->render(&painter, offset, QRegion(), QWidget::DrawChildren);
    }
    constexpr int kShades = 16;
    const auto near = [](int a, int b) { return std::abs(a - b) <= kShades; };
    const qreal ratio = shown.devicePixelRatio();
    const QRect area =
        QRectF(QPointF(offset) * ratio, QSizeF(widget->size()) * ratio).toAlignedRect()
        & shown.rect();
    int differ = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *own = reinterpret_cast<const QRgb *>(alone.constScanLine(y));
        const auto *window = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            differ += qAlpha(own[x]) == 255
                && !(near(qRed(own[x]), qRed(window[x])) && near(qGreen(own[x]), qGreen(window[x]))
                     && near(qBlue(own[x]), qBlue(window[x])));
        }
    }
    return differ;
}

void checkPage(const QString &page, QWidget *top, bool rowsScroll)
{
    QApplication::processEvents();
    const QImage shown = top->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage alone(shown.size(), QImage::Format_ARGB32);
    alone.setDevicePixelRatio(shown.devicePixelRatio());
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(top) || widget->isWindow()
            || qobject_cast<QTextEdit *>(widget->parentWidget()))
            continue;
        checkWidget(page, top, widget, rowsScroll);
        // Only the window could cut a widget that fills it, and the window's fit is checked
        // on its own; its picture, smoothly scaled, is blended in other bands in the window.
        if ((rowsScroll && scrolled(widget)) || widget->size() == top->size())
            continue;
        if (const int differ = pixelsNotShown(top, widget, shown, alone))
            fault(page,
                  QStringLiteral("%1 is not drawn whole: %2 of its pixels differ")
                      .arg(nameOf(widget))
                      .arg(differ));
    }
}

// Every page and the download dialog of a window in the language loaded.
void checkWindow(const QString &code, int versions)
{
    BrixelleSetupDlg window;
    window.show();
    QApplication::processEvents();

    const QScreen *screen = window.screen();
    const QRect available = screen->availableGeometry();
    const qreal ratio = window.devicePixelRatioF();
    std::printf("scale %.3f: window %dx%d at (%d, %d), available %dx%d\n", ratio, window.width(),
                window.height(), window.x(), window.y(), available.width(), available.height());
    if (ratio < 1.0)
        fault(code + " window", QStringLiteral("scaled below 1 (%1)").arg(ratio));
    if (window.height() != windowgeometry::fittedHeight(available.height()))
        fault(code + " window",
              QStringLiteral("%1 high on an area %2 high")
                  .arg(window.height())
                  .arg(available.height()));
    if (available.height() >= windowgeometry::smallestSize().height()
        && available.width() >= window.width() && !available.contains(window.frameGeometry()))
        fault(code + " window", "not inside the available area");

    const bool rowsScroll = versions > 4;
    window.switchPage(BrixelleSetupDlg::StartPage);
    checkPage(code + " start", &window, rowsScroll);
    window.switchPage(BrixelleSetupDlg::InstallPage);
    checkPage(code + " install", &window, rowsScroll);
    if (!rowsScroll) {
        const auto *area = window.currentPage()->findChild<QScrollArea *>();
        const QRect shown =
            QRect(area->viewport()->mapTo(&window, QPoint(0, 0)), area->viewport()->size());
        for (installPath *row : window.currentPage()->findChildren<installPath *>()) {
            if (!shown.contains(QRect(row->mapTo(&window, QPoint(0, 0)), row->size())))
                fault(code + " install",
                      QStringLiteral("row %1 needs scrolling").arg(row->checkBox->text()));
        }
    }

    // The dialog's rows stay while a server that never answers holds their downloads.
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    auto *dialog = new DownloadManager(window.currentPage());
    for (int i = 0; i < versions; ++i)
        dialog->requestDownload(
            QUrl(QStringLiteral("http://127.0.0.1:%1/homedir/plugins/%2")
                     .arg(silent.serverPort())
                     .arg(pluginlayout::moduleName(QString::number(2016 + i)))));
    dialog->requestDownload(
        QUrl(QStringLiteral("http://127.0.0.1:%1/homedir/home.zip").arg(silent.serverPort())));
    QTimer::singleShot(300, dialog, [dialog, rowsScroll, code] {
        checkPage(code + " download", dialog, rowsScroll);
        dialog->reject();
    });
    dialog->exec();
    delete dialog;

    window.switchPage(BrixelleSetupDlg::UninstallPage);
    checkPage(code + " uninstall", &window, rowsScroll);
    window.background->setPicture(":/rc/images/install_finish.png");
    window.switchPage(BrixelleSetupDlg::EndPage);
    checkPage(code + " end after installing", &window, rowsScroll);
    window.background->setPicture(":/rc/images/uninstall_finish.png");
    window.switchPage(BrixelleSetupDlg::EndPage);
    checkPage(code + " end after removing", &window, rowsScroll);
}

} // namespace

int main(int argc, char *argv[])
{
    fitWindowToScreen(argc, argv, windowgeometry::smallestSize());
    QApplication application(argc, argv);
    const int versions = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2;
    Sandbox sandbox;
    for (int i = 0; i < versions; ++i) {
        const QString label = QString::number(2016 + i);
        sandbox.addHost(label, QString::number(18 + i) + ".0");
        writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                       sandbox.path("plugins/" + label));
    }
    // BRIXELLE_PAGE_LANGUAGES="en ja" checks only those, where another run checks them all.
    QStringList languages =
        qEnvironmentVariable("BRIXELLE_PAGE_LANGUAGES").split(' ', Qt::SkipEmptyParts);
    if (languages.isEmpty())
        languages = WindowLanguage::carried();
    std::optional<WindowLanguage> language;
    for (const QString &code : languages) {
        language.reset();
        language.emplace(code);
        checkWindow(code, versions);
    }
    return faults == 0 ? 0 : 1;
}
