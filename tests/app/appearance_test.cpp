#include "colourcontrast.h"
#include "pageactions.h"
#include "sandbox.h"

#include "common/setupreport.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/highcontrast.h"
#include "window/installpath.h"
#include "window/stagepicture.h"
#include "window/windowlanguage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>

// What a user with low vision sees: text over the photographs, the ticked boxes, the window in
// high contrast, and pictures that say the outcome in the window's language.
class AppearanceTest : public QObject
{
    Q_OBJECT

private slots:
    void textOverThePicturesReads_data();
    void textOverThePicturesReads();
    void libraryBoxShowsItsTick_data();
    void libraryBoxShowsItsTick();
    void paletteAsksForHighContrast_data();
    void paletteAsksForHighContrast();
    void highContrastFollowsThePalette_data();
    void highContrastFollowsThePalette();
    void endPictureTellsTheOutcome_data();
    void endPictureTellsTheOutcome();
};

namespace {

// Where the lightest 5 % of the pixels in the rectangle begin.
double lightestShare(const QImage &image, const QRect &rect)
{
    std::vector<double> values;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            values.push_back(luminance(image.pixelColor(x, y)));
    std::sort(values.begin(), values.end(), std::greater<double>());
    return values.at(std::max<size_t>(0, values.size() / 20));
}

double lightest(const QImage &image, const QRect &rect)
{
    double found = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            found = std::max(found, luminance(image.pixelColor(x, y)));
    return found;
}

// The photograph as the window shows it, without anything on it.
QImage photographOf(const BrixelleSetupDlg &window)
{
    QImage photo(window.background->size(), QImage::Format_RGB32);
    photo.fill(Qt::black);
    window.background->render(&photo, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return photo;
}

// The rectangle that a label's or a box's text covers, in the background's coordinates.
QRect textRect(QWidget *widget, const QWidget *background)
{
    QRect area;
    QString text;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        area = label->contentsRect();
        text = label->text();
        alignment = label->alignment();
    } else if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        area = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        text = box->text();
    }
    const QRect covered = widget->fontMetrics().boundingRect(area, alignment, text) & area;
    return QRect(widget->mapTo(background, covered.topLeft()), covered.size());
}

struct Machine
{
    Sandbox sandbox;
    Machine()
    {
        for (const auto &[label, key] : {std::pair("2019", "21.0"), std::pair("2021", "23.0")}) {
            sandbox.addHost(label, key);
            writeRegString(pluginVersionKey(label), "Installdir",
                           QStringLiteral("C:/plug-ins/%1").arg(label));
        }
    }
};

installPath *libraryRow(QWidget *page)
{
    for (auto *row : page->findChildren<installPath *>())
        if (row->label == pluginlayout::libraryLabel())
            return row;
    return nullptr;
}

QRect indicatorInside(QCheckBox *box, const QWidget *background)
{
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator =
        box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // Inside its frame.
    const QRect inner = indicator.adjusted(2, 2, -2, -2);
    return QRect(box->mapTo(background, inner.topLeft()), inner.size());
}

} // namespace

void AppearanceTest::textOverThePicturesReads_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("language");
    for (const char *language : {"en", "de", "ja", "ko"}) {
        QTest::addRow("start, %s", language) << int(BrixelleSetupDlg::StartPage) << language;
        QTest::addRow("install, %s", language) << int(BrixelleSetupDlg::InstallPage) << language;
        QTest::addRow("uninstall, %s", language)
            << int(BrixelleSetupDlg::UninstallPage) << language;
    }
}

// Every text of a page that stands on the photograph reaches 4.5:1 against the lightest 5 % of
// the photograph behind it. A disabled control's text is not held to it: it cannot be used.
void AppearanceTest::textOverThePicturesReads()
{
    QFETCH(int, page);
    QFETCH(QString, language);
    Machine machine;
    const WindowLanguage speaking(language);
    BrixelleSetupDlg window;
    window.show();
    window.switchPage(page);
    settle();
    const QImage photo = photographOf(window);
    const QImage shown = window.grab().toImage();
    QWidget *current = window.currentPage();
    QList<QWidget *> texts;
    for (auto *label : current->findChildren<QLabel *>())
        texts.append(label);
    for (auto *box : current->findChildren<QCheckBox *>())
        texts.append(box);
    int measured = 0;
    for (QWidget *widget : texts) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        const QRect rect = textRect(widget, window.background) & photo.rect();
        if (rect.isEmpty())
            continue;
        const QColor ink = widget->palette().color(QPalette::WindowText);
        const QString name = widget->property("text").toString();
        // The text is where it was looked for: its colour, or the focused box's lighter one,
        // is drawn there. The fainter of the two is measured.
        const double drawn = lightest(shown, rect);
        QVERIFY2(drawn > luminance(ink) || contrast(drawn, luminance(ink)) < 1.2, qPrintable(name));
        const double ratio = contrast(std::min(drawn, luminance(ink)), lightestShare(photo, rect));
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1: %2:1").arg(name).arg(ratio)));
        ++measured;
    }
    QVERIFY(measured > 0);
}

void AppearanceTest::libraryBoxShowsItsTick_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

// The Library box's indicator lets the photograph through; ticked, it shows a tick at 3:1 or
// more against it, and not ticked, nothing but the photograph.
void AppearanceTest::libraryBoxShowsItsTick()
{
    QFETCH(bool, ticked);
    Machine machine;
    BrixelleSetupDlg window;
    window.show();
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    installPath *row = libraryRow(window.currentPage());
    QVERIFY(row);
    QCheckBox *box = row->checkBox;
    box->setChecked(ticked);
    window.currentPage()->setFocus(); // no focus ring on the box
    settle();
    const QImage photo = photographOf(window);
    const QImage shown = window.grab().toImage();
    const QRect inside = indicatorInside(box, window.background);
    if (ticked) {
        const double ratio = contrast(lightest(shown, inside), lightestShare(photo, inside));
        QVERIFY2(ratio >= 3.0, qPrintable(QString::number(ratio)));
        return;
    }
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            QCOMPARE(shown.pixelColor(x, y), photo.pixelColor(x, y));
}

void AppearanceTest::paletteAsksForHighContrast_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<bool>("asks");
    QTest::newRow("Qt's light palette") << QColor("#EFEFEF") << QColor(Qt::black) << false;
    QTest::newRow("Windows' light palette") << QColor("#F0F0F0") << QColor(Qt::black) << false;
    QTest::newRow("classic grey") << QColor("#D4D0C8") << QColor(Qt::black) << false;
    QTest::newRow("dark") << QColor("#353535") << QColor("#E0E0E0") << true;
    QTest::newRow("high contrast black") << QColor(Qt::black) << QColor(Qt::white) << true;
    QTest::newRow("high contrast white") << QColor(Qt::white) << QColor(Qt::black) << true;
}

void AppearanceTest::paletteAsksForHighContrast()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(bool, asks);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    QCOMPARE(HighContrast::paletteAsksForIt(palette), asks);
}

void AppearanceTest::highContrastFollowsThePalette_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("highlight");
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white) << QColor("#1AEBFF");
    QTest::newRow("white") << QColor(Qt::white) << QColor(Qt::black) << QColor("#37006E");
}

// In high contrast the pages stand on the palette's window colour, their text is the palette's
// and the focus ring its highlight: none of the style sheet's own colours is left.
void AppearanceTest::highContrastFollowsThePalette()
{
    QFETCH(QColor, window);
    QFETCH(QColor, text);
    QFETCH(QColor, highlight);
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, highlight);
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });

    Machine machine;
    BrixelleSetupDlg shownWindow;
    shownWindow.show();
    shownWindow.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    QWidget *page = shownWindow.currentPage();
    installPath *row = libraryRow(page);
    QVERIFY(row);
    QCheckBox *box = row->checkBox;
    QLineEdit *field = row->pathEdit;
    field->setFocus();
    settle();
    const QImage shown = shownWindow.grab().toImage();
    // The band under the pages, left of the rows.
    const QPoint bandSpot = page->mapTo(&shownWindow, QPoint(1, page->height() / 2));
    QCOMPARE(shown.pixelColor(bandSpot), window);
    // A box's text, drawn in the palette's text colour.
    const QRect words = textRect(box, shownWindow.background);
    bool inkFound = false;
    for (int y = words.top(); y <= words.bottom() && !inkFound; ++y)
        for (int x = words.left(); x <= words.right() && !inkFound; ++x)
            inkFound = shown.pixelColor(x, y) == text;
    QVERIFY(inkFound);
    QCOMPARE(box->palette().color(QPalette::WindowText), text);
    // The focused field's frame is the ring, in the highlight.
    const QPoint frame = field->mapTo(&shownWindow, QPoint(field->width() / 2, 0));
    QCOMPARE(shown.pixelColor(frame), highlight);
    QCOMPARE(shown.pixelColor(field->mapTo(&shownWindow, QPoint(field->width() / 2, 4))), window);
}

void AppearanceTest::endPictureTellsTheOutcome_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("removal");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QString>("picture");
    QTest::newRow("installed") << "en" << false << false << ":/rc/images/install_finish.png";
    QTest::newRow("installation failed")
        << "en" << false << true << ":/rc/images/install_failed.png";
    QTest::newRow("removed, Korean")
        << "ko" << true << false << ":/rc/images/ko/uninstall_finish.png";
    QTest::newRow("removal failed, Japanese")
        << "ja" << true << true << ":/rc/images/ja/uninstall_failed.png";
    QTest::newRow("installation failed, Brazilian")
        << "pt_BR" << false << true << ":/rc/images/pt_BR/install_failed.png";
    QTest::newRow("installed, Chinese")
        << "zh_CN" << false << false << ":/rc/images/zh_CN/install_finish.png";
}

void AppearanceTest::endPictureTellsTheOutcome()
{
    QFETCH(QString, language);
    QFETCH(bool, removal);
    QFETCH(bool, failed);
    QFETCH(QString, picture);
    const WindowLanguage speaking(language);
    SetupReport report;
    report.done.append(QStringLiteral("2019"));
    if (failed)
        report.fail(Phrase(QStringLiteral("2021")), Phrase(QStringLiteral("refused")));
    using stagepicture::Work;
    const QString chosen =
        stagepicture::endPicture(removal ? Work::Removal : Work::Installation, report);
    QCOMPARE(chosen, picture);
    const QImage image = stagepicture::picture(chosen).toImage();
    QCOMPARE(image.size(), QSize(600, 785));
    // The other outcome's picture says something else.
    SetupReport other;
    if (!failed)
        other.fail(Phrase(QStringLiteral("2021")), Phrase(QStringLiteral("refused")));
    const QImage otherImage =
        stagepicture::picture(
            stagepicture::endPicture(removal ? Work::Removal : Work::Installation, other))
            .toImage();
    QVERIFY(!otherImage.isNull());
    QVERIFY(image != otherImage);
}

QTEST_MAIN(AppearanceTest)
#include "appearance_test.moc"
