// The setup by keyboard alone and with a screen reader: a whole journey by key presses, a focus
// that can be seen on every control that takes it, and a name for each of them.
#include "colourcontrast.h"
#include "modalanswer.h"
#include "pageactions.h"
#include "setupmachine.h"
#include "signedserver.h"

#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/proxylogindialog.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

// 3ds Max 2019 and 2021, and a download server with everything for them.
struct Machine : SetupMachine
{
    SignedServer server {sandbox};

    Machine()
        : SetupMachine({"2019", "2021"}, 21)
    {
        for (const char *label : {"2019", "2021"})
            server.publish("plugins/" + pluginlayout::moduleName(label),
                           "module " + QByteArray(label));
        server.publishLibrary(SignedServer::sampleLibrary());
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }
    BrixelleSetupDlg &start()
    {
        BrixelleSetupDlg &opened = openWindow(BrixelleSetupDlg::StartPage);
        opened.activateWindow();
        return opened;
    }
    // The download dialog as the install page makes it, with the window's look, the given
    // files held back so that their rows stay, all at once.
    DownloadManager &openDownloadDialog(const QStringList &files = {
                                            "plugins/" + pluginlayout::moduleName("2021")})
    {
        for (const QString &file : files)
            server.holdBack(file, 60000);
        BrixelleSetupDlg &opened = openWindow(BrixelleSetupDlg::InstallPage);
        auto *dialog = new DownloadManager(opened.currentPage(), int(files.size()));
        for (const QString &file : files)
            dialog->requestDownload(QUrl(server.baseAddress() + file));
        dialog->show();
        return *dialog;
    }
    bool installed(const QString &label) const
    {
        return readFile(module(label)) == "module " + label.toLatin1()
            && pluginrecord::pluginDirectory(label) == plugins(label);
    }
};

// A key pressed where the focus is, as a user presses it.
void press(Qt::Key key)
{
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(focused, "nothing has the focus");
    QTest::keyClick(focused, key);
    settle();
}

QList<QWidget *> focusable(QWidget *within)
{
    QList<QWidget *> found;
    for (QWidget *widget : within->findChildren<QWidget *>()) {
        if (widget->isVisibleTo(within->window()) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus))
            found.append(widget);
    }
    return found;
}

// What a control is called, for a message: its accessible name or its text.
QString nameOf(QWidget *widget)
{
    if (!widget)
        return QStringLiteral("(nothing)");
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    return QStringLiteral("(unnamed %1)").arg(widget->metaObject()->className());
}

QStringList namesOf(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (QWidget *widget : widgets)
        names << nameOf(widget);
    return names;
}

// The controls that Tab should reach, in reading order: rows from top to bottom (controls whose
// middles lie within 10 pixels of a row's first share it), each row from left to right.
QList<QWidget *> readingOrder(QWidget *within)
{
    const auto middle = [](QWidget *widget) {
        return widget->mapToGlobal(widget->rect().center());
    };
    QList<QWidget *> controls = focusable(within);
    std::stable_sort(controls.begin(), controls.end(),
                     [&](QWidget *a, QWidget *b) { return middle(a).y() < middle(b).y(); });
    QList<QWidget *> ordered;
    for (int row = 0; row < controls.size();) {
        int end = row + 1;
        while (end < controls.size() && middle(controls[end]).y() - middle(controls[row]).y() <= 10)
            ++end;
        QList<QWidget *> line = controls.mid(row, end - row);
        std::stable_sort(line.begin(), line.end(),
                         [&](QWidget *a, QWidget *b) { return middle(a).x() < middle(b).x(); });
        ordered += line;
        row = end;
    }
    return ordered;
}

// The controls that Tab (or Shift+Tab) visits, pressed key by key from the focused control
// until the focus comes back to it, or for twice as many presses as `expected` has controls.
QList<QWidget *> tabChain(Qt::KeyboardModifiers modifiers, int expected)
{
    QWidget *start = QApplication::focusWidget();
    QList<QWidget *> chain {start};
    for (int pressed = 0; pressed < 2 * expected + 2; ++pressed) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        QWidget *now = QApplication::focusWidget();
        if (now == start || !now)
            break;
        chain << now;
    }
    return chain;
}

// Tab from the first focus goes through every control in reading order and around again;
// Shift+Tab goes the same way back.
void tabFollowsReadingOrder(QWidget *window, const QString &where)
{
    QTRY_VERIFY2(QApplication::focusWidget(), qPrintable(where + ": nothing has the focus"));
    QList<QWidget *> expected = readingOrder(window);
    QWidget *first = QApplication::focusWidget();
    const int at = expected.indexOf(first);
    QVERIFY2(at >= 0,
             qPrintable(where + ": the first focus is on " + nameOf(first) + ", which is not in "
                        + namesOf(expected).join(", ")));
    expected = expected.mid(at) + expected.mid(0, at);
    QList<QWidget *> backwards {expected.first()};
    for (int i = expected.size() - 1; i > 0; --i)
        backwards << expected.at(i);
    const QList<QWidget *> forward = tabChain(Qt::NoModifier, expected.size());
    QVERIFY2(
        forward == expected,
        qPrintable(QString("%1, Tab:\n  %2\nreading order:\n  %3")
                       .arg(where, namesOf(forward).join(" > "), namesOf(expected).join(" > "))));
    const QList<QWidget *> back = tabChain(Qt::ShiftModifier, expected.size());
    QVERIFY2(
        back == backwards,
        qPrintable(QString("%1, Shift+Tab:\n  %2\nexpected:\n  %3")
                       .arg(where, namesOf(back).join(" > "), namesOf(backwards).join(" > "))));
    for (QWidget *control : forward)
        QVERIFY2(!nameOf(control).startsWith("(unnamed"),
                 qPrintable(where + ": " + nameOf(control)));
}

// Moves the focus to each control of the window that takes it, and counts the pixels of the
// control's own area that changed and stand out 3:1 from what they were.
void focusIsVisibleOnEach(QWidget *window)
{
    // The focus is the active window's alone.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    for (QWidget *widget : focusable(window)) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        settle();
        const QImage before = window->grab().toImage();
        widget->setFocus(Qt::TabFocusReason);
        settle();
        const QImage after = window->grab().toImage();
        const qreal scale = after.devicePixelRatio();
        const QRect area(widget->mapTo(window, QPoint(0, 0)) * scale, widget->size() * scale);
        // A changed pixel stands out where it contrasts 3:1 with an unchanged one beside it.
        int standingOut = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (before.pixel(x, y) == after.pixel(x, y))
                    continue;
                double best = 1.0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint next(x + dx, y + dy);
                        if (after.rect().contains(next) && before.pixel(next) == after.pixel(next))
                            best = qMax(
                                best,
                                contrast(QColor(after.pixel(x, y)), QColor(after.pixel(next))));
                    }
                }
                standingOut += best >= 3.0 ? 1 : 0;
            }
        }
        const QString what = widget->metaObject()->className() + QString(" ")
            + (widget->accessibleName().isEmpty() ? widget->objectName()
                                                  : widget->accessibleName());
        QVERIFY2(standingOut >= 40,
                 qPrintable(QString("%1 at %2,%3: %4 pixels show its focus")
                                .arg(what)
                                .arg(area.x())
                                .arg(area.y())
                                .arg(standingOut)));
    }
}

// Every control a keyboard reaches has a name a screen reader can say: not empty, not
// punctuation alone.
void everyFocusableIsNamed(QAccessibleInterface *node, QStringList &unnamed)
{
    if (!node)
        return;
    if (node->state().focusable && !node->state().invisible && !node->state().disabled) {
        const QString name = node->text(QAccessible::Name);
        if (!name.contains(QRegularExpression("\\w")))
            unnamed.append(QString("%1 \"%2\"").arg(node->role()).arg(name));
    }
    for (int i = 0; i < node->childCount(); ++i)
        everyFocusableIsNamed(node->child(i), unnamed);
}

} // namespace

class AccessTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false); }
    void installByKeyboard_data();
    void installByKeyboard();
    void removeByKeyboard();
    void escapeGoesBack();
    void escapeAsksBeforeItCancels();
    void focusIsVisible();
    void tabFollowsTheReadingOrder();
    void everyControlIsNamed();
};

void AccessTest::installByKeyboard_data()
{
    QTest::addColumn<bool>("installedBefore");
    QTest::newRow("versions installed before: Space, Enter, Enter") << true;
    QTest::newRow("a fresh machine: Space, Enter, Space, Enter") << false;
}

void AccessTest::installByKeyboard()
{
    QFETCH(bool, installedBefore);
    Machine machine;
    if (installedBefore) {
        for (const char *label : {"2019", "2021"})
            writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                           machine.plugins(label));
    }
    BrixelleSetupDlg &window = machine.start();
    QTRY_VERIFY(QApplication::focusWidget());
    press(Qt::Key_Space); // accepts the licence
    press(Qt::Key_Return); // Install
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    if (!installedBefore)
        press(Qt::Key_Space); // Install all
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    press(Qt::Key_Return); // Install: downloads, then the installation
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QVERIFY(answers.texts.isEmpty());
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));

    // The system gives the window back its activation once the download dialog has closed; the
    // offscreen platform of the tests does not.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy closing(&window.session, &SetupSession::closeRequested);
    press(Qt::Key_Return); // Exit
    QCOMPARE(closing.count(), 1);
}

void AccessTest::removeByKeyboard()
{
    Machine machine;
    for (const char *label : {"2019", "2021"}) {
        writeFile(machine.module(label), "module");
        writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                       machine.plugins(label));
    }
    BrixelleSetupDlg &window = machine.start();
    QTRY_VERIFY(QApplication::focusWidget());
    press(Qt::Key_Tab); // Exit
    press(Qt::Key_Tab); // Uninstall
    QCOMPARE(QApplication::focusWidget(), buttonOn(window.currentPage(), "Uninstall"));
    press(Qt::Key_Return);
    QCOMPARE(window.page, int(BrixelleSetupDlg::UninstallPage));
    press(Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QVERIFY(!QFile::exists(machine.module("2019")));
    QVERIFY(!QFile::exists(machine.module("2021")));
    QSignalSpy closing(&window.session, &SetupSession::closeRequested);
    press(Qt::Key_Return);
    QCOMPARE(closing.count(), 1);
}

void AccessTest::escapeGoesBack()
{
    for (const int page : {BrixelleSetupDlg::InstallPage, BrixelleSetupDlg::UninstallPage}) {
        Machine machine;
        BrixelleSetupDlg &window = machine.openWindow(page);
        window.activateWindow();
        QTRY_VERIFY(QApplication::focusWidget());
        press(Qt::Key_Escape);
        QCOMPARE(window.page, int(BrixelleSetupDlg::StartPage));
    }
}

void AccessTest::escapeAsksBeforeItCancels()
{
    Machine machine;
    machine.server.holdBack("plugins/" + pluginlayout::moduleName("2021"), 60000);
    DownloadManager dialog(nullptr);
    dialog.requestDownload(
        QUrl(machine.server.baseAddress() + "plugins/" + pluginlayout::moduleName("2021")));
    dialog.show();
    QTRY_VERIFY(dialog.isDownloading());
    // No first: the download goes on.
    {
        ModalAnswers answers({QMessageBox::No});
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(answers.texts, QStringList {"Cancel the downloads?"});
        QVERIFY(dialog.isDownloading());
    }
    ModalAnswers answers({QMessageBox::Yes});
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(answers.texts, QStringList {"Cancel the downloads?"});
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(dialog.cancelledFiles(), QStringList {pluginlayout::moduleName("2021")});
}

void AccessTest::focusIsVisible()
{
    Machine machine;
    for (const int page : {BrixelleSetupDlg::StartPage, BrixelleSetupDlg::InstallPage,
                           BrixelleSetupDlg::UninstallPage, BrixelleSetupDlg::EndPage}) {
        BrixelleSetupDlg &window = machine.openWindow(page);
        if (page == BrixelleSetupDlg::StartPage)
            tick(window.currentPage()->findChild<QCheckBox *>(), true); // Install enabled
        settle();
        focusIsVisibleOnEach(&window);
    }
    DownloadManager &dialog = machine.openDownloadDialog();
    QTRY_VERIFY(!dialog.runningRows().isEmpty());
    settle();
    focusIsVisibleOnEach(&dialog);
}

// By key presses alone, as a keyboard user moves: every page with its rows ticked, so that
// their fields and browse buttons take part, and the download dialog.
void AccessTest::tabFollowsTheReadingOrder()
{
    Machine machine;
    for (const char *label : {"2019", "2021"}) {
        writeFile(machine.module(label), "module");
        writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                       machine.plugins(label));
    }
    const QStringList pageNames {"start page", "removal page", "install page", "end page"};
    for (const int page : {BrixelleSetupDlg::StartPage, BrixelleSetupDlg::InstallPage,
                           BrixelleSetupDlg::UninstallPage, BrixelleSetupDlg::EndPage}) {
        BrixelleSetupDlg &window = machine.openWindow(page);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        if (page == BrixelleSetupDlg::StartPage) {
            press(Qt::Key_Space); // accepts the licence: Install takes part
            QVERIFY(buttonOn(window.currentPage(), "Install")->isEnabled());
        }
        tabFollowsReadingOrder(&window, pageNames.at(page));
        if (QTest::currentTestFailed())
            return;
    }
    // Three rows at once, the newest on top: with three, a chain in the wrong order shows (two
    // make the same round either way).
    DownloadManager &dialog = machine.openDownloadDialog(
        {"plugins/" + pluginlayout::moduleName("2019"),
         "plugins/" + pluginlayout::moduleName("2021"), pluginlayout::archiveName()});
    QTRY_COMPARE(dialog.runningRows().size(), 3);
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    settle();
    tabFollowsReadingOrder(&dialog, "download dialog");
}

void AccessTest::everyControlIsNamed()
{
    Machine machine;
    for (const int page : {BrixelleSetupDlg::StartPage, BrixelleSetupDlg::InstallPage,
                           BrixelleSetupDlg::UninstallPage, BrixelleSetupDlg::EndPage}) {
        BrixelleSetupDlg &window = machine.openWindow(page);
        QStringList unnamed;
        everyFocusableIsNamed(QAccessible::queryAccessibleInterface(&window), unnamed);
        QVERIFY2(unnamed.isEmpty(),
                 qPrintable(QString("page %1: %2").arg(page).arg(unnamed.join(", "))));
    }
    DownloadManager &dialog = machine.openDownloadDialog();
    QTRY_VERIFY(!dialog.runningRows().isEmpty());
    QStringList unnamed;
    everyFocusableIsNamed(QAccessible::queryAccessibleInterface(&dialog), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    ProxyLoginDialog login(QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.example", 3128), nullptr);
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    everyFocusableIsNamed(QAccessible::queryAccessibleInterface(&login), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable("proxy dialog: " + unnamed.join(", ")));
}

QTEST_MAIN(AccessTest)
#include "access_test.moc"
