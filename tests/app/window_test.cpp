#include "modalanswer.h"
#include "pageactions.h"
#include "sandbox.h"

#include "hosts/hostdiscovery.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "platform/processes.h"
#include "platform/setuplock.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/endpage.h"
#include "window/hostlaunch.h"
#include "window/installpage.h"
#include "window/installpath.h"
#include "window/setupstart.h"
#include "window/singlesetup.h"
#include "window/startpage.h"
#include "window/uninstallpage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// Texts of the buttons of a page, left to right.
QStringList buttonTexts(QWidget *page)
{
    QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
    // findChildren() follows the object tree, not the screen, so the buttons are sorted by
    // position. x() is relative to the direct parent, so the order means something only for
    // buttons that share one, and only after the page has been laid out.
    std::sort(buttons.begin(), buttons.end(),
              [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList texts;
    for (QPushButton *button : buttons)
        texts.append(button->text());
    return texts;
}

// Puts the stand-in for 3ds Max into `directory` as 3dsmax.exe, or under another name; returns
// the file "started" that it leaves beside itself when it runs.
QString placeFakeHost(const QString &directory, const QString &name = QStringLiteral("3dsmax.exe"))
{
    const QString path = directory + QLatin1Char('/') + name;
    // QFile::copy() refuses to overwrite, so a copy from an earlier call has to go first. The
    // directory itself must already exist.
    QFile::remove(path);
    // The QVERIFY macros return without a value and cannot be used in a function that returns one,
    // so a failed copy ends the whole run here.
    if (!QFile::copy(QStringLiteral(BRIXELLE_FAKE_HOST), path))
        qFatal("cannot copy the stand-in for 3ds Max to %s", qPrintable(path));
    // The mark depends on the directory alone, not on `name`: two hosts in one directory would
    // share it.
    return directory + QStringLiteral("/started");
}

// Waits until a program started now has run: one that a click started before it would have had
// as long. What was not started can then be told from what was slow, without guessing a delay.
void letEarlierStartsRun(const Sandbox &sandbox)
{
    // The counter gives each call its own directory. Without it a second call in the same sandbox
    // would find the mark of the first and return at once.
    static int controls = 0;
    const QString control = sandbox.path(QStringLiteral("control-%1").arg(++controls));
    QDir().mkpath(control);
    const QString mark = placeFakeHost(control);
    launchHost(QDir(control));
    // A timeout here marks the test as failed but leaves only this helper; the calling test goes
    // on with its next line.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 30000);
}

// The character format of a block's text (not of its paragraph separator).
QTextCharFormat textFormat(const QTextBlock &block)
{
    // Looks at the first fragment alone: the block must have text, and a format change later in
    // the line goes unseen.
    return block.begin().fragment().charFormat();
}

} // namespace

// What a test row does to the sandbox before the window looks at it.
using Staging = std::function<void(Sandbox &)>;
// Lets a Staging travel through QVariant, which addColumn() and QFETCH need for a type Qt does not
// know.
Q_DECLARE_METATYPE(Staging)

class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests. A slot named after another with _data added is not
    // a test itself: it fills the table whose rows the other one is run with.
    void discovery_data();
    void discovery();
    void currentVersion_data();
    void currentVersion();
    void toolkitOptionsAreNotTheVersion();
    void pageSwitching();
    void frameAndPlacement();
    void backgroundFillsTheWindow();
    void styleSheetReachesTheWidgets();
    void agreementFormatting();
    void textResourcesKeepTheirFormat();
    void startPageRuns_data();
    void startPageRuns();
    void acceptanceEnablesInstall();
    void backResetsAcceptance();
    void guard_data();
    void guard();
    void endPageButtons_data();
    void endPageButtons();
    void longHostPathIsNotStarted();
    void manyVersionsScrollInsideTheBand();
    void checkBoxesShowTheirState();
    void draggingTheBackgroundMovesTheWindow();
    void secondWindowWaitsForTheRunningSetup_data();
    void secondWindowWaitsForTheRunningSetup();
};

void WindowTest::discovery_data()
{
    // `labels` and `directories` run in parallel, and the directories are relative to the sandbox
    // root. The labels stand in the ascending order in which the host table lists its keys.
    QTest::addColumn<Staging>("stage");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("directories");
    QTest::newRow("trailing backslash or not")
        << Staging([](Sandbox &sandbox) {
               const QString first = sandbox.addHost("2019", "21.0");
               sandbox.recordHost("21.0", first + "\\");
               const QString second = sandbox.addHost("2020", "22.0");
               sandbox.recordHost("22.0", second);
           })
        << QStringList {"2019", "2020"}
        << QStringList {"Autodesk/3ds Max 2019", "Autodesk/3ds Max 2020"};
    QTest::newRow("missing value, vanished directory") << Staging([](Sandbox &sandbox) {
        sandbox.addHost("2021", "23.0");
        writeRegString("x", "x", "x"); // a user hive exists, the machine one is what counts
        // The key for 24.0 exists but holds only a value named Other, so there is no directory to
        // read from it. The row expects such a key to be passed over without ending the search, as
        // 2021 is still found.
        platform::setRegistryValue(platform::RegistryRoot::LocalMachine,
                                   u"SOFTWARE\\Autodesk\\3dsMax\\24.0", u"Other", {1, {0, 0}});
        // Recorded first and removed afterwards, so the registry still names a directory that is
        // no longer on disk.
        const QString gone = sandbox.addHost("2022", "25.0");
        QDir(gone).removeRecursively();
    }) << QStringList {"2021"} << QStringList {"Autodesk/3ds Max 2021"};
    // The expected label is the last four characters of the directory name: "3ds Max 2019" gives
    // 2019 and "Autodesk3dsMax" gives sMax. "Max" has only three and yields no entry.
    QTest::newRow("three-character name skipped, sMax taken") << Staging([](Sandbox &sandbox) {
        QDir().mkpath(sandbox.path("Max"));
        sandbox.recordHost("20.0", sandbox.path("Max"));
        QDir().mkpath(sandbox.path("Apps/Autodesk3dsMax"));
        sandbox.recordHost("21.0", sandbox.path("Apps/Autodesk3dsMax"));
    }) << QStringList {"sMax"} << QStringList {"Apps/Autodesk3dsMax"};
    // Both hosts have the label 2015 and the key 17.0, so one entry must remain, and it has to
    // point to the Design directory.
    QTest::newRow("Design replaces plain") << Staging([](Sandbox &sandbox) {
        sandbox.addHost("2015", "17.0");
        sandbox.addHost("2015", "17.0", true);
    }) << QStringList {"2015"} << QStringList {"Autodesk/3ds Max Design 2015"};
    QTest::newRow("no keys at all")
        << Staging([](Sandbox &) {}) << QStringList {} << QStringList {};
}

void WindowTest::discovery()
{
    QFETCH(Staging, stage);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, directories);
    Sandbox sandbox;
    stage(sandbox);
    HostTable hosts;
    findHosts(hosts);
    // A mismatch ends the test here, so the loop below never asks for a label that the table
    // lacks.
    QCOMPARE(hosts.keys(), labels);
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(hosts.value(labels.at(i)).absolutePath(), sandbox.path(directories.at(i)));
}

void WindowTest::currentVersion_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QStringList>("buttons");
    // With these three hosts a version that is not found, or not given, falls back to the last
    // label, 2021.
    const QStringList three {"2018", "2020", "2021"};
    QTest::newRow("known version")
        << three << QStringList {"2020"} << "2020" << true << QStringList {"Exit", "Next step"};
    // 2019 is not installed, so 2021 becomes current, yet `given` stays true: it records that an
    // argument was there, not that it matched. The buttons follow `given`, hence "Next step" here
    // and "Uninstall" and "Install" in the row without an argument.
    QTest::newRow("unknown version")
        << three << QStringList {"2019"} << "2021" << true << QStringList {"Exit", "Next step"};
    QTest::newRow("no argument") << three << QStringList {} << "2021" << false
                                 << QStringList {"Exit", "Uninstall", "Install"};
    // With no hosts there is nothing to fall back to, so the current version is empty although an
    // argument was given.
    QTest::newRow("empty table") << QStringList {} << QStringList {"2020"} << "" << true
                                 << QStringList {"Exit", "Next step"};
    QTest::newRow("arguments after the first ignored")
        << three << QStringList {"2018", "2021"} << "2018" << true
        << QStringList {"Exit", "Next step"};
}

void WindowTest::currentVersion()
{
    QFETCH(QStringList, labels);
    QFETCH(QStringList, arguments);
    QFETCH(QString, current);
    QFETCH(bool, given);
    QFETCH(QStringList, buttons);
    Sandbox sandbox;
    // The registry keys just have to differ: 2018, 2020 and 2021 get 20.0, 21.0 and 22.0. The
    // labels come from the directories, not from these numbers.
    int key = 20;
    for (const QString &label : labels)
        sandbox.addHost(label, QString::number(key++) + ".0");
    BrixelleSetupDlg window;
    // The first element plays the program name, so a row without arguments still passes an argc of
    // 1.
    QList<QByteArray> storage {"brixelle-setup"};
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    // The pointers lead into the byte arrays of `storage`. It must therefore be complete before
    // they are taken, must outlive startSetup(), and is walked by reference, since pointers into a
    // loop copy would dangle.
    QVector<char *> argv;
    for (QByteArray &argument : storage)
        argv.append(argument.data());
    startSetup(window, argv.size(), argv.data());
    QCOMPARE(window.currentVersion, current);
    QCOMPARE(window.versionGiven, given);
    window.show();
    // buttonTexts() sorts by x, so the page has to be shown and laid out before it is read.
    settle();
    QCOMPARE(buttonTexts(window.currentPage()), buttons);
}

void WindowTest::toolkitOptionsAreNotTheVersion()
{
    // The toolkit removes its own options only when the application object is made, so a
    // fresh process sees -style fusion 2020 as the setup program does.
    Sandbox sandbox;
    // Two hosts make the outcome telling: if the child took "-style" for the version, it would
    // fall back to 2021 instead of reporting 2020.
    sandbox.addHost("2020", "22.0");
    sandbox.addHost("2021", "23.0");
    QProcess child;
    // Starts this same test program again; main() sees --setup-child and acts as the setup
    // program.
    child.start(QCoreApplication::applicationFilePath(),
                {"--setup-child", "-style", "fusion", "2020"});
    QVERIFY(child.waitForFinished(30000));
    // trimmed() takes off the line end, which differs between platforms.
    QCOMPARE(child.readAllStandardOutput().trimmed(), QByteArray("2020 given"));
}

void WindowTest::pageSwitching()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.switchPage(BrixelleSetupDlg::EndPage);
    // A QPointer turns null when its page is destroyed, which is how the test sees that the
    // replaced page is really gone and not just hidden.
    QPointer<QWidget> first = window.currentPage();
    QVERIFY(qobject_cast<endPage *>(first));
    window.switchPage(BrixelleSetupDlg::EndPage);
    QPointer<QWidget> second = window.currentPage();
    // The old page is checked only after settle(), which leaves room for a deletion that is
    // deferred to the event loop.
    settle();
    QVERIFY(first.isNull());
    QVERIFY(qobject_cast<endPage *>(second));
    QCOMPARE(window.pageLayout->count(), 1);

    // 7 names no page. The number is stored all the same, the old page goes and nothing takes its
    // place; backgroundFillsTheWindow() uses this to get a bare picture.
    window.switchPage(7);
    settle();
    QCOMPARE(window.page, 7);
    QCOMPARE(window.pageLayout->count(), 0);
    QVERIFY(second.isNull());
}

void WindowTest::frameAndPlacement()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    QCOMPARE(int(window.windowFlags()), int(Qt::Window | Qt::FramelessWindowHint));
    QVERIFY(window.windowTitle().isEmpty());
    QVERIFY(window.windowIcon().isNull());
    window.show();
    settle();
    // Full size where it fits; on a shorter screen as tall as the screen, the picture band
    // above the pages giving way.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // A 1080 high screen gives 785, a 600 high one gives 600. Below 595 the window stops
    // shrinking: a 500 high screen would still give 595, with the top at -47.
    const int height = screen.height() >= 785 ? 785 : qMax(screen.height(), 595);
    QCOMPARE(window.size(), QSize(600, height));
    QCOMPARE(window.pos(), QPoint((screen.width() - 600) / 2, (screen.height() - height) / 2));
    // Fixed numbers for two common screens check the formula itself: (800 - 600) / 2 is 100, and
    // (1080 - 785) / 2 is 147 in whole numbers.
    if (screen.size() == QSize(800, 600))
        QCOMPARE(window.pos(), QPoint(100, 0));
    if (screen.size() == QSize(1920, 1080))
        QCOMPARE(window.pos(), QPoint(660, 147));
    // Pages live in the band from 330 below the top (less what the screen lacks) to 45 above
    // the bottom.
    const QRect band = window.currentPage()->geometry();
    // The band keeps its height and moves up instead. At 785 it runs from 330 to 740; at 600 the
    // missing 185 come off the top, so it runs from 145 to 555, which is 410 pixels both times.
    QCOMPARE(band.top(), 330 - (785 - height));
    // QRect::bottom() is the last row inside the rectangle, one less than top plus height, hence
    // the extra 1.
    QCOMPARE(window.height() - band.bottom() - 1, 45);
    QCOMPARE(band.left(), 5);
}

namespace {
// Where a point of the window shows the picture: a window shorter than the picture leaves out
// the strip just above the pages.
QPoint pictureSpot(const BrixelleSetupDlg &window, QPoint spot)
{
    // With a picture 785 high, pages starting at 330 and a window 600 high, `cut` is 185. Row 100
    // shows picture row 100, row 145 shows row 330, and the last row, 599, shows row 784. At full
    // height `cut` is 0 and both agree.
    const int cut = windowgeometry::kHeight - window.height();
    if (spot.y() >= windowgeometry::kPageBandTop - cut)
        spot.ry() += cut;
    return spot;
}
} // namespace

void WindowTest::backgroundFillsTheWindow()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.show();
    settle();
    for (const char *name :
         {"agree", "install", "install_finish", "uninstall", "uninstall_finish"}) {
        const QString path = QStringLiteral(":/rc/images/%1.png").arg(QLatin1String(name));
        const QImage picture(path);
        QCOMPARE(picture.size(), QSize(600, 785));
        QCOMPARE(picture.format(), QImage::Format_Indexed8);
        // The picture is set straight on the background, so the loop reaches all five images
        // without walking through their pages.
        window.background->setPicture(path);
        window.switchPage(7); // nothing over the picture
        settle();
        const QImage shown = window.grab().toImage();
        const int bottom = window.height() - 1;
        // The first window row that belongs to the pages' part of the picture: 330 at full height,
        // 145 in a window 600 high.
        const int header =
            windowgeometry::kPageBandTop - (windowgeometry::kHeight - window.height());
        // A shortened header blends into the pages' picture below its caption.
        const int lastUnblended =
            window.height() < windowgeometry::kHeight ? windowgeometry::kCaptionBottom : header;
        // The points take in the four corners, the caption, the last row before any blending, the
        // first row of the page band and a row inside it. Window coordinates serve directly as
        // pixel coordinates of the grab, which holds at a device pixel ratio of 1.
        for (const QPoint &p : {QPoint(0, 0), QPoint(599, 0), QPoint(300, 60),
                                QPoint(300, lastUnblended - 1), QPoint(300, header),
                                QPoint(300, bottom - 300), QPoint(599, bottom), QPoint(0, bottom)})
            QCOMPARE(shown.pixelColor(p), picture.pixelColor(pictureSpot(window, p)));
    }
}

void WindowTest::styleSheetReachesTheWidgets()
{
    Sandbox sandbox;
    sandbox.addHost("2020", "22.0");
    // A recorded plug-in directory gives the uninstall page a line edit with text in it, and the
    // search for gray pixels below needs that text.
    writeRegString(pluginVersionKey("2020"), "Installdir", "C:/a long recorded plug-in path");
    BrixelleSetupDlg window;
    window.show();
    window.switchPage(BrixelleSetupDlg::UninstallPage);
    settle();
    auto *edit = window.currentPage()->findChild<QLineEdit *>();
    QVERIFY(edit && !edit->isEnabled());
    const QImage field = edit->grab().toImage();
    // Sampled a few pixels in from the right edge, so that the fill is read and not the border.
    QCOMPARE(field.pixelColor(field.width() - 4, field.height() / 2), QColor("#201F1F"));
    // Smoothed glyph edges mix the text colour with the background, so no fixed pixel can be
    // relied on. One pixel of exactly gray anywhere in the field is enough.
    bool grayText = false;
    for (int x = 0; x < field.width() && !grayText; ++x) {
        for (int y = 0; y < field.height() && !grayText; ++y)
            grayText = field.pixelColor(x, y) == QColor("gray");
    }
    QVERIFY(grayText);

    QPushButton *disabledBrowse = buttonOn(window.currentPage(), "...");
    QVERIFY(disabledBrowse && !disabledBrowse->isEnabled());
    // Column 0 lies at the left edge, clear of the centred caption, so the sample gives the
    // button's own colour. The Back button is sampled the same way.
    QCOMPARE(disabledBrowse->grab().toImage().pixelColor(0, 10), QColor("#454545"));

    QPushButton *back = buttonOn(window.currentPage(), "Back");
    QCOMPARE(back->grab().toImage().pixelColor(0, back->height() / 2), QColor("gray"));
    QTest::mouseMove(back);
    // The hover state arrives with an event, so the colour is read again only once the button
    // knows that the mouse is over it.
    QTRY_VERIFY(back->underMouse());
    QCOMPARE(back->grab().toImage().pixelColor(0, back->height() / 2), QColor("silver"));

    window.switchPage(BrixelleSetupDlg::StartPage);
    settle();
    auto *box = window.currentPage()->findChild<QCheckBox *>();
    const QImage shown = window.grab().toImage();
    const QImage picture(":/rc/images/agree.png");
    // The top right corner of the box must show the picture, which proves that the style leaves
    // the check box transparent. The picture is looked up through pictureSpot(), as the window may
    // be shortened.
    const QPoint corner = box->mapTo(&window, QPoint(box->width() - 1, 0));
    QCOMPARE(shown.pixelColor(corner), picture.pixelColor(pictureSpot(window, corner)));
}

void WindowTest::agreementFormatting()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    auto *page = qobject_cast<startPage *>(window.currentPage());
    QTextEdit *view = page->agreementView();
    QVERIFY(view->isReadOnly());
    // Filling the view moves a cursor along; position 0 means that the reader starts at the top of
    // the text.
    QCOMPARE(view->textCursor().position(), 0);
    const QTextBlock first = view->document()->firstBlock();
    QCOMPARE(first.text(), QString("Brixelle License Terms"));
    QCOMPARE(textFormat(first).fontPointSize(), 11.0);
    QVERIFY(textFormat(first).fontUnderline());
    const QTextBlock second = first.next();
    // textFormat() needs a block with text, so this has to hold before the formats of the second
    // block mean anything.
    QVERIFY(!second.text().isEmpty());
    QVERIFY(textFormat(second).fontPointSize() != 11.0);
    QVERIFY(!textFormat(second).fontUnderline());
    QVERIFY(!view->toPlainText().contains("<H>"));
    QVERIFY(view->toPlainText().contains(QChar(0x201C)));
    QVERIFY(view->toPlainText().contains(QChar(0x201D)));

    QTextEdit crafted;
    // The bytes 0x93 and 0x94 are the curly quotes of Windows-1252; read as Latin-1 they would
    // become control characters. The text after such an escape must not begin with a hex digit, or
    // the compiler would take it into the escape.
    startPage::appendAgreement(&crafted,
                               "body \x93quoted\x94\r\nin the <H>middle\r\nlower <h> case\r\n");
    const QTextBlock a = crafted.document()->firstBlock();
    const QTextBlock b = a.next();
    const QTextBlock c = b.next();
    QCOMPARE(a.text(), QString::fromUtf8("body \u201Cquoted\u201D"));
    QVERIFY(!textFormat(a).fontUnderline());
    // The mark may stand anywhere in its line: it is cut out and the line becomes a heading,
    // including the words before it. The lower-case <h> in the next line is ordinary text and
    // stays.
    QCOMPARE(b.text(), QString("in the middle"));
    QVERIFY(textFormat(b).fontUnderline());
    QCOMPARE(c.text(), QString("lower <h> case"));
    QVERIFY(!textFormat(c).fontUnderline());
    // The CR LF at the very end closes the third line and must not add an empty paragraph.
    QVERIFY(!c.next().isValid());
}

// Bytes of the bundle that bind: CR LF line ends in the sheet and the licence text, and the
// licence's line structure.
void WindowTest::textResourcesKeepTheirFormat()
{
    for (const char *path : {":/rc/images/style.qss", ":/rc/text/agreement_en.txt"}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.endsWith("\r\n"), path);
        // Equal counts mean that no line feed stands without a carriage return before it.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }
    QFile licence(":/rc/text/agreement_en.txt");
    QVERIFY(licence.open(QIODevice::ReadOnly));
    // The last CR LF is taken off first, because split() would otherwise return an empty piece
    // after it and count 80 lines.
    const QList<QByteArray> lines = licence.readAll().chopped(2).split('\n');
    QCOMPARE(lines.size(), 79);
    int headings = 0;
    int blank = 0;
    QList<int> lists;
    bool inList = false;
    for (QByteArray line : lines) {
        line.chop(1); // the CR
        if (line.startsWith("<H>")) {
            ++headings;
            // The length without the three characters of the mark, in bytes.
            const int length = line.size() - 3;
            QVERIFY2(length >= 8 && length <= 25, line.constData());
        }
        blank += line.isEmpty() ? 1 : 0;
        const bool item = line.startsWith("-\t");
        // An item that follows a line which is not one opens a new list. `lists` thus ends up with
        // the length of each unbroken run: 4 items, other text, then 13 items give {4, 13}. A
        // blank line between two items would split their list.
        if (item && !inList)
            lists.append(0);
        if (item)
            ++lists.last();
        inList = item;
    }
    // These counts are tied to the licence text: an edit that adds or removes a heading, a blank
    // line or a list item has to change them as well.
    QCOMPARE(headings, 15);
    QCOMPARE(blank, 15);
    QCOMPARE(lists, (QList<int> {4, 13}));
}

void WindowTest::startPageRuns_data()
{
    QTest::addColumn<bool>("given");
    // "text" stands for the agreement view. The last entry must be the button that waits for
    // acceptance, since startPageRuns() looks it up with order.last() and expects it to be
    // disabled.
    QTest::addColumn<QStringList>("order");
    QTest::newRow("by hand")
        << false
        << QStringList {"To install Brixele plugin you must accept the License Agreement",
                        "text",
                        "I accept the license agreement",
                        "Exit",
                        "Uninstall",
                        "Install"};
    QTest::newRow("for one version")
        << true
        << QStringList {"To install Brixele plugin you must accept the License Agreement", "text",
                        "I accept the license agreement", "Exit", "Next step"};
}

void WindowTest::startPageRuns()
{
    QFETCH(bool, given);
    QFETCH(QStringList, order);
    Sandbox sandbox;
    BrixelleSetupDlg window;
    // The flag is set before the version and the version before show(), so the page is read only
    // once both are in place.
    window.versionGiven = given;
    window.setVersion(QString());
    window.show();
    settle();
    QWidget *page = window.currentPage();
    // Everything on the page from top to bottom, then left to right.
    QList<QWidget *> widgets;
    // The search also returns inner parts of the text view, such as its viewport and scroll bars,
    // so only labels, text views and buttons are kept. A check box is a QAbstractButton and comes
    // in that way.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (qobject_cast<QLabel *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QAbstractButton *>(w))
            widgets.append(w);
    }
    // Widgets count as one row only if their y is exactly the same. Comparing x alone would mix
    // the rows.
    std::sort(widgets.begin(), widgets.end(), [](QWidget *a, QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QStringList seen;
    for (QWidget *w : widgets) {
        if (auto *label = qobject_cast<QLabel *>(w))
            seen.append(label->text());
        else if (qobject_cast<QTextEdit *>(w))
            seen.append("text");
        else
            seen.append(qobject_cast<QAbstractButton *>(w)->text());
    }
    QCOMPARE(seen, order);
    auto *title = page->findChild<QLabel *>();
    QCOMPARE(title->styleSheet(),
             QString("QLabel { background-color:transparent; font-size: 16px; }"));
    // QRect::center() rounds down, so a perfectly centred label can be one pixel off half the page
    // width.
    QVERIFY(qAbs(title->geometry().center().x() - page->width() / 2) <= 1);
    auto *box = page->findChild<QCheckBox *>();
    QVERIFY(box->geometry().right() > page->width() - 40); // at the right, 20 pixels in
    QPushButton *last = buttonOn(page, order.last());
    QVERIFY(!last->isEnabled());
}

void WindowTest::acceptanceEnablesInstall()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.show();
    auto *page = qobject_cast<startPage *>(window.currentPage());
    QVERIFY(!page->installationButton()->isEnabled());
    // Removing the plug-in needs no acceptance: this button stays enabled whether the box is
    // ticked or not, and it works below with the box unticked.
    QVERIFY(page->removalButton()->isEnabled());
    page->acceptanceBox()->click();
    QVERIFY(page->installationButton()->isEnabled());
    page->acceptanceBox()->click();
    QVERIFY(!page->installationButton()->isEnabled());
    QVERIFY(page->removalButton()->isEnabled());
    QTest::mouseClick(page->removalButton(), Qt::LeftButton);
    settle();
    QCOMPARE(window.page, int(BrixelleSetupDlg::UninstallPage));
}

void WindowTest::backResetsAcceptance()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.versionGiven = true;
    window.setVersion("2020");
    window.show();
    auto *page = qobject_cast<startPage *>(window.currentPage());
    page->acceptanceBox()->click();
    // No ModalAnswers is set up here, so this click counts on no 3ds Max running: a box asking to
    // close it would wait for an answer.
    QTest::mouseClick(page->installationButton(), Qt::LeftButton);
    settle();
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    QTest::mouseClick(buttonOn(window.currentPage(), "Back"), Qt::LeftButton);
    settle();
    // The first page was destroyed by the switch, so the pointer has to be fetched again. The tick
    // is gone because Back builds a new page.
    page = qobject_cast<startPage *>(window.currentPage());
    QVERIFY(page);
    QVERIFY(!page->acceptanceBox()->isChecked());
    QVERIFY(!page->installationButton()->isEnabled());
}

void WindowTest::guard_data()
{
    QTest::addColumn<QString>("processName");
    // The start page's Install pressed, or the page that Apps & features opens ("--open ...").
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("answers"); // one letter per box: c Cancel, o Ok, k kill then Ok
    QTest::addColumn<int>("boxes");
    // 0 is the start page, 1 the uninstall page and 2 the install page.
    QTest::addColumn<int>("page");
    QTest::newRow("no 3ds Max") << ""
                                << ""
                                << "" << 0 << 2;
    QTest::newRow("cancel keeps the page") << "3dsmax.exe"
                                           << ""
                                           << "c" << 1 << 0;
    QTest::newRow("ok after it ended") << "3dsmax.exe"
                                       << ""
                                       << "k" << 1 << 2;
    // The first Ok comes while the host still runs, so a second box appears, and Cancel there
    // leaves the start page in place.
    QTest::newRow("ok while it runs asks again") << "3dsmax.exe"
                                                 << ""
                                                 << "oc" << 2 << 0;
    // Process names are compared with their case, so a running 3DSMAX.EXE opens no box.
    QTest::newRow("capitals are not 3ds Max") << "3DSMAX.EXE"
                                              << ""
                                              << "" << 0 << 2;
    // Cancel there ends the run before any page: -1.
    QTest::newRow("removal from Settings, cancel") << "3dsmax.exe"
                                                   << "uninstall"
                                                   << "c" << 1 << -1;
    QTest::newRow("removal from Settings, ok after it ended") << "3dsmax.exe"
                                                              << "uninstall"
                                                              << "k" << 1 << 1;
    QTest::newRow("removal from Settings, no 3ds Max") << ""
                                                       << "uninstall"
                                                       << "" << 0 << 1;
    QTest::newRow("modify from Settings, cancel") << "3dsmax.exe"
                                                  << "install"
                                                  << "c" << 1 << -1;
    // "ok" is two answers, not the word: o presses Ok while the host runs and brings up the second
    // box, then k ends the host and presses Ok, which leads on to the install page.
    QTest::newRow("modify from Settings, ok while it runs asks again") << "3dsmax.exe"
                                                                       << "install"
                                                                       << "ok" << 2 << 2;
}

void WindowTest::guard()
{
    QFETCH(QString, processName);
    QFETCH(QString, opening);
    QFETCH(QString, answers);
    QFETCH(int, boxes);
    QFETCH(int, page);
    Sandbox sandbox;
    sandbox.addHost("2021", "23.0");
    QProcess host;
    if (!processName.isEmpty()) {
        const QString started = placeFakeHost(sandbox.root(), processName);
        host.start(sandbox.path(processName), {"stay"});
        QVERIFY(host.waitForStarted());
        QTRY_VERIFY(QFile::exists(started));
        QVERIFY(platform::isProcessRunning(processName.toStdU16String()));
    }
    QList<ModalAnswers::Answer> replies;
    for (QChar answer : answers) {
        // The answer runs later, while its box is open, so the letter is captured by value; the
        // host is captured by reference because the answer acts on it.
        replies.append([answer, &host]() {
            if (answer == 'k') {
                host.kill();
                // kill() returns before the process is gone. Without the wait, Ok could be pressed
                // while the host is still listed, and one more box would open.
                host.waitForFinished();
            }
            return answer == 'c' ? QMessageBox::Cancel : QMessageBox::Ok;
        });
    }
    // Must exist before the click or startSetup() below, as either may block in a message box.
    ModalAnswers boxAnswers(replies);
    BrixelleSetupDlg window;
    if (opening.isEmpty()) {
        window.show();
        auto *start = qobject_cast<startPage *>(window.currentPage());
        start->acceptanceBox()->click();
        QTest::mouseClick(start->installationButton(), Qt::LeftButton);
    } else {
        // startSetup() takes writable strings, so these arrays own the bytes that argv points to
        // and live until the call is over.
        QByteArray program("brixelle-setup"), open("--open"), which = opening.toLatin1();
        char *argv[] = {program.data(), open.data(), which.data()};
        const bool opened = startSetup(window, 3, argv);
        QCOMPARE(opened, page != -1);
        if (opened)
            window.show();
        else
            page = BrixelleSetupDlg::StartPage; // nothing was switched to
    }
    settle();
    // Too few boxes fail here as well as too many, so an answer left unused does not pass
    // unnoticed.
    QCOMPARE(boxAnswers.texts.size(), boxes);
    for (const QString &text : qAsConst(boxAnswers.texts))
        QCOMPARE(text, QString("Please close all 3ds max versions, before the installation"));
    for (const QString &title : qAsConst(boxAnswers.titles))
        QCOMPARE(title, QString("Brixelle setup"));
    QCOMPARE(window.page, page);
    // Cancel keeps the very same start page, tick included, unlike Back, which resets it. The
    // Settings rows are left out, since nobody ticked the box there.
    if (page == 0 && opening.isEmpty())
        QVERIFY(qobject_cast<startPage *>(window.currentPage())->acceptanceBox()->isChecked());
    host.kill();
    host.waitForFinished();
}

void WindowTest::endPageButtons_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("started");
    QTest::newRow("by hand, Exit") << false << QStringList {"Exit"} << "Exit" << false;
    QTest::newRow("for 2020, Start 3dsMax")
        << true << QStringList {"Exit", "Start 3dsMax"} << "Start 3dsMax" << true;
    QTest::newRow("for 2020, Exit")
        << true << QStringList {"Exit", "Start 3dsMax"} << "Exit" << false;
}

void WindowTest::endPageButtons()
{
    QFETCH(bool, given);
    QFETCH(QStringList, buttons);
    QFETCH(QString, press);
    QFETCH(bool, started);
    Sandbox sandbox;
    const QString mark = placeFakeHost(sandbox.addHost("2020", "22.0"));
    const QString otherMark = placeFakeHost(sandbox.addHost("2021", "23.0"));
    BrixelleSetupDlg window;
    window.versionGiven = given;
    window.setVersion(given ? "2020" : "");
    window.show();
    window.switchPage(BrixelleSetupDlg::EndPage);
    settle();
    QCOMPARE(buttonTexts(window.currentPage()), buttons);
    QPushButton *last = buttonOn(window.currentPage(), buttons.last());
    QVERIFY(last->geometry().right() > window.currentPage()->width() - 40);
    QTest::mouseClick(buttonOn(window.currentPage(), press), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    if (started)
        QTRY_VERIFY(QFile::exists(mark));
    // Needed for the marks that must be absent: once a program started later has run, a missing
    // mark means that nothing was started, not that it was slow.
    letEarlierStartsRun(sandbox);
    QCOMPARE(QFile::exists(mark), started);
    QVERIFY(!QFile::exists(otherMark));

    // The start page's Exit starts nothing either.
    BrixelleSetupDlg again;
    again.versionGiven = true;
    again.setVersion("2020");
    again.show();
    // The first window may have left the mark, which would look like a start by this one.
    QFile::remove(mark);
    QTest::mouseClick(buttonOn(again.currentPage(), "Exit"), Qt::LeftButton);
    QVERIFY(!again.isVisible());
    letEarlierStartsRun(sandbox);
    QVERIFY(!QFile::exists(mark));
}

void WindowTest::longHostPathIsNotStarted()
{
    Sandbox sandbox;
    QString longDir = sandbox.path("");
    // At least 250 characters with the closing slash, plus the 10 of 3dsmax.exe, make 260, the
    // classic Windows path limit. The check below confirms it before the launch is tried.
    while (longDir.size() < 250)
        longDir += "deep/";
    QDir().mkpath(longDir);
    const QString longMark = placeFakeHost(longDir);
    const QDir installation(longDir);
    QVERIFY(hostExecutablePath(installation).size() >= 260);
    launchHost(installation);
    letEarlierStartsRun(sandbox);
    QVERIFY(!QFile::exists(longMark));

    // The counterpart: without a short path that does start, the test would also pass if
    // launchHost() never started anything.
    const QString shortDir = sandbox.path("short");
    QDir().mkpath(shortDir);
    const QString mark = placeFakeHost(shortDir);
    launchHost(QDir(shortDir));
    QTRY_VERIFY(QFile::exists(mark));
}

void WindowTest::manyVersionsScrollInsideTheBand()
{
    Sandbox sandbox;
    // Twenty versions, 2006 to 2025, with the keys 16.0 to 35.0: more rows than the page band can
    // show at once.
    for (int version = 2006; version < 2026; ++version) {
        const QString label = QString::number(version);
        sandbox.addHost(label, QString::number(version - 1990) + ".0");
        // The recorded plug-in directories fill the uninstall page; the hosts alone give rows on
        // the install page.
        writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                       sandbox.path("plugins/" + label));
    }
    BrixelleSetupDlg window;
    window.show();
    settle();
    // The start page comes last, to show that the window keeps its size after the two long lists
    // as well.
    for (int page : {BrixelleSetupDlg::InstallPage, BrixelleSetupDlg::UninstallPage,
                     BrixelleSetupDlg::StartPage}) {
        window.switchPage(page);
        settle();
        QCOMPARE(window.width(), 600);
        QVERIFY(window.currentPage()->geometry().bottom() <= window.height() - 45);
        if (page == BrixelleSetupDlg::StartPage)
            continue;
        // The last version's row can be scrolled to and ticked.
        auto *area = window.currentPage()->findChild<QScrollArea *>();
        QVERIFY(area);
        QCheckBox *last = nullptr;
        for (QCheckBox *box : area->widget()->findChildren<QCheckBox *>()) {
            if (box->text() == "2025")
                last = box;
        }
        QVERIFY(last);
        area->ensureWidgetVisible(last);
        settle();
        // The row's rectangle in viewport coordinates. It has to lie inside completely, so a row
        // that is cut off fails.
        const QRect shown(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
        QVERIFY(area->viewport()->rect().contains(shown));
        // Unticking first makes the final check meaningful for a box that was ticked from the
        // start.
        tick(last, false);
        tick(last, true);
        QVERIFY(last->isChecked());
    }
}

// The indicator's pixels differ between unticked, ticked and disabled, and from what is under it.
void WindowTest::checkBoxesShowTheirState()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.show();
    settle();
    auto *box = window.currentPage()->findChild<QCheckBox *>();
    QVERIFY(box);
    // Takes at most 18 pixels from the left end of the middle row, where the indicator is drawn.
    // settle() comes first so that the last change has been painted.
    const auto indicator = [&box]() {
        settle();
        const QImage image = box->grab().toImage();
        QList<QRgb> pixels;
        for (int x = 0; x < qMin(image.width(), 18); ++x)
            pixels.append(image.pixel(x, image.height() / 2));
        return pixels;
    };
    box->setEnabled(true);
    box->setChecked(false);
    const QList<QRgb> unticked = indicator();
    box->setChecked(true);
    const QList<QRgb> ticked = indicator();
    box->setEnabled(false);
    const QList<QRgb> tickedDisabled = indicator();
    box->setChecked(false);
    const QList<QRgb> disabled = indicator();
    const QList<QList<QRgb>> states {unticked, ticked, tickedDisabled, disabled};
    // Compares each pair of the four states once, six comparisons in total.
    for (int a = 0; a < states.size(); ++a) {
        for (int b = a + 1; b < states.size(); ++b)
            QVERIFY2(states[a] != states[b], qPrintable(QString("states %1 and %2").arg(a).arg(b)));
    }
    // The unticked box stands out from the picture behind it: it has a visible frame.
    const QPoint at = box->mapTo(&window, QPoint(0, 0));
    box->hide();
    settle();
    const QImage behind = window.grab(QRect(at, box->size())).toImage();
    int standingOut = 0;
    for (int x = 0; x < unticked.size(); ++x) {
        const int shown = QColor(unticked[x]).lightness();
        const int under = QColor(behind.pixel(x, behind.height() / 2)).lightness();
        standingOut += qAbs(shown - under) > 40 ? 1 : 0;
    }
    // The sampled row crosses a frame at its left and right side, so at least two pixels must
    // differ clearly in lightness.
    QVERIFY2(standingOut >= 2, qPrintable(QString::number(standingOut)));
}

void WindowTest::draggingTheBackgroundMovesTheWindow()
{
    Sandbox sandbox;
    BrixelleSetupDlg window;
    window.show();
    settle();
    const QPoint before = window.pos();
    QWidget *background = window.background;
    // The events go straight to the background, so the real mouse pointer plays no part. The
    // global position is worked out anew for each event, from where the window is at that moment.
    const auto send = [background](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, background->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(background, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(300, 100), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(340, 130), Qt::LeftButton);
    // The window has moved by now, so the same local point lies another (40, 30) further on the
    // screen. A release that still moved the window would end at (80, 60) instead of the expected
    // (40, 30).
    send(QEvent::MouseButtonRelease, QPoint(340, 130), Qt::NoButton);
    settle();
    QCOMPARE(window.pos(), before + QPoint(40, 30));
}

void WindowTest::secondWindowWaitsForTheRunningSetup_data()
{
    QTest::addColumn<bool>("waits"); // Retry until the other has ended, or Close at once
    QTest::newRow("Retry until the other has ended") << true;
    QTest::newRow("Close") << false;
}

// A window started while another setup runs says so, and takes the machine only once the other
// has ended; Retry while it still runs asks again.
void WindowTest::secondWindowWaitsForTheRunningSetup()
{
    QFETCH(bool, waits);
    Sandbox sandbox;
    // Plays the other setup from within this process: while `other` holds the lock, a further
    // acquire() reports Busy.
    platform::SetupLock other = platform::SetupLock::acquire();
    QVERIFY(other.state() == platform::SetupLock::State::Held);
    QList<ModalAnswers::Answer> presses;
    if (waits) {
        // Two boxes are expected. The first Retry finds the lock still held and asks again; the
        // second answer lets go of it by assigning an empty lock before it presses Retry, so the
        // next attempt succeeds.
        presses = {[] { return QMessageBox::Retry; },
                   [&other] {
                       other = platform::SetupLock();
                       return QMessageBox::Retry;
                   }};
    } else {
        presses = {[] { return QMessageBox::Close; }};
    }
    ModalAnswers answers(presses);
    platform::SetupLock lock;
    // True means that this setup now holds the machine, false that the user pressed Close.
    QCOMPARE(holdSetupLock(lock), waits);
    const QString busy = "Another Brixelle setup is running on this computer. Wait until it has "
                         "finished, then press Retry.";
    // One text per press, two for Retry and one for Close, so a missing or extra box fails the
    // comparison.
    QStringList expected;
    for (int i = 0; i < presses.size(); ++i)
        expected << busy;
    QCOMPARE(answers.texts, expected);
    QCOMPARE(lock.state() == platform::SetupLock::State::Held, waits);
    // Whichever setup holds the machine now, a third one finds it busy.
    QVERIFY(platform::SetupLock::acquire().state() == platform::SetupLock::State::Busy);
}

int main(int argc, char *argv[])
{
    // Has to be decided before an application object exists: its constructor removes the options
    // it knows, and a process may have just one.
    if (argc > 1 && std::strcmp(argv[1], "--setup-child") == 0) {
        // Dropping the first argument turns "--setup-child" into the program name. Of "-style
        // fusion 2020" the toolkit then removes the first two words and lowers childArgc, which it
        // holds by reference, so startSetup() sees a count of 2 with 2020 as its argument.
        int childArgc = argc - 1;
        char **childArgv = argv + 1;
        QApplication application(childArgc, childArgv);
        BrixelleSetupDlg window;
        startSetup(window, childArgc, childArgv);
        // The parent compares this line word for word, as "2020 given". The window is never shown
        // and no event loop runs.
        std::printf("%s %s\n", qPrintable(window.currentVersion),
                    window.versionGiven ? "given" : "not-given");
        return 0;
    }
    QApplication application(argc, argv);
    WindowTest test;
    // qExec() returns the number of failed tests, so the exit code is 0 only when they have
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "window_test.moc"
