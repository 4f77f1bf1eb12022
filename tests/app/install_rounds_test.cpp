// The window while an installation works: alive while a large library unpacks, the library
// installed while a box is open, and Back during a round ending it.
#include "installation.h"
#include "modalanswer.h"
#include "pageactions.h"

#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/installpath.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

class InstallRoundsTest : public QObject
{
    Q_OBJECT

private slots:
    void windowLivesWhileALargeLibraryUnpacks();
    void libraryUnpacksWhileAModuleArrives();
    void backDuringARoundEndsIt_data();
    void backDuringARoundEndsIt();
};

void InstallRoundsTest::windowLivesWhileALargeLibraryUnpacks()
{
    Installation setup;
    QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
    for (int i = 0; i < 3000; ++i)
        files.insert(QString("textures/t%1.db").arg(i), QByteArray(2000 + i, char('a' + i % 26)));
    setup.server.publishLibrary(files);
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);

    // Timer ticks and the status line, as the user would see them while the work goes on. A
    // window that froze for a while between ticks would still tick often enough: the longest
    // gap tells.
    int ticks = 0;
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    sinceTick.start();
    QStringList shown;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        longestGap = qMax(longestGap, sinceTick.restart());
        const QLabel *status = window.findChild<QLabel *>("STATUSLINE");
        if (status && status->isVisible() && !shown.contains(status->text()))
            shown.append(status->text());
    });
    watch.start(5);
    setup.pressInstall();
    watch.stop();
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks)));
    qInfo("longest gap between ticks: %lld ms", longestGap);
    // Unpacking on the window's thread would freeze the window for as long as the library
    // takes, and it would show none of the counts between the first and the last. The bound
    // leaves room for a busy machine (CI once saw 279 ms on Linux, with other suites writing to
    // the same disk).
    QVERIFY2(longestGap < 500, qPrintable(QString("the window froze for %1 ms").arg(longestGap)));
    const auto countsShown = std::count_if(shown.cbegin(), shown.cend(), [](const QString &text) {
        // an entry per file: minizip writes no directory entries
        return text.startsWith("Unpacking the library: ") && text.endsWith(" of 3,008 files");
    });
    QVERIFY2(countsShown >= 3, qPrintable(shown.join(" | ")));
    // The same end state as without any of this.
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        QCOMPARE(readFile(setup.library() + "/" + file.key()), file.value());
    QVERIFY(setup.hostFilesInstalled("2019"));
    QCOMPARE(recorded("2019", "Installdir"), setup.plugins("2019"));
}

// The library arrives while the box about a missing module is still open: the installation
// begins with it, and the box still takes its answer.
void InstallRoundsTest::libraryUnpacksWhileAModuleArrives()
{
    Installation setup;
    const QString missing = "plugins/" + pluginlayout::moduleName("2021");
    QFile::remove(setup.server.homedir() + "/" + missing);
    setup.server.holdBack(pluginlayout::archiveName(), 500);
    BrixelleSetupDlg &window = setup.open();
    if (DownloadManager(&window).parallelLimit() < 2)
        QSKIP("one download at a time: the library cannot arrive while a box is open");
    tick(installAll(window), true);
    bool workingWhileAsked = false;
    // Going back then would leave the round's installation waiting for a page that is gone.
    bool backWhileWorking = true;
    // Choices changed then would be taken for the round's own: the page stays enabled for the
    // dialog's sake, but what the round installs cannot be changed.
    QStringList changeableWhileWorking;
    const ModalAnswers::Answer afterTheLibrary = [&] {
        QElapsedTimer waited;
        waited.start();
        while (!window.isWorking() && waited.elapsed() < 5000)
            QTest::qWait(10);
        workingWhileAsked = window.isWorking();
        backWhileWorking = buttonOn(window.currentPage(), "Back")->isEnabled();
        if (!window.currentPage()->isEnabled())
            changeableWhileWorking << "the page is disabled, and its dialog with it";
        if (installAll(window)->isEnabled())
            changeableWhileWorking << "Install all";
        for (const char *label : {"2019", "2021", "Library"}) {
            if (row(window, label)->checkBox->isEnabled()
                || row(window, label)->pathEdit->isEnabled())
                changeableWhileWorking << label;
        }
        return QMessageBox::Ok;
    };
    ModalAnswers answers({afterTheLibrary, [] { return QMessageBox::Ok; }});
    setup.pressInstall();

    QVERIFY(workingWhileAsked);
    QVERIFY(!backWhileWorking);
    QVERIFY2(changeableWhileWorking.isEmpty(), qPrintable(changeableWhileWorking.join(", ")));
    QCOMPARE(answers.texts.size(), 2); // the missing module, then what could not be done
    QVERIFY(setup.sandbox.logLines().contains("outcome: not everything was done"));
    // The same end state as one after the other.
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(setup.hostFilesInstalled("2019") && setup.hostFilesInstalled("2021"));
    QCOMPARE(recorded("2019", "Installdir"), setup.plugins("2019"));
    QVERIFY(!QFile::exists(setup.module("2021")));
}

void InstallRoundsTest::backDuringARoundEndsIt_data()
{
    QTest::addColumn<bool>("installNext"); // or remove next
    QTest::newRow("then Install other choices") << true;
    QTest::newRow("then Uninstall") << false;
}

// Back while the round's downloads still run and nothing has arrived (so nothing is being
// installed yet, and Back is offered): the round ends with its page, its downloads are stopped,
// and what the user does next is done as chosen then, never with the first round's choices.
void InstallRoundsTest::backDuringARoundEndsIt()
{
    QFETCH(bool, installNext);
    Installation setup;
    writeFile(setup.module("2021"), "module of an earlier installation");
    writeRegString(pluginVersionKey("2021"), "Installdir", setup.plugins("2021"));
    const QString firstModule = "plugins/" + pluginlayout::moduleName("2019");
    // Long enough for Back to come first; the answers still come during the test, so that a
    // round that went on after Back would install its choices before the checks.
    const int held = 2000;
    setup.server.holdBack(firstModule, held);
    setup.server.holdBack(pluginlayout::archiveName(), held);
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    tick(row(window, "2021")->checkBox, false);
    const QString firstLibrary = setup.library();

    // The dialog is closed once both files are on their way; they go on downloading.
    whenFound(
        [&window, &setup, &firstModule]() -> QWidget * {
            auto *dialog = window.currentPage()->findChild<DownloadManager *>();
            return dialog && dialog->isVisible() && setup.server.wasRequested(firstModule)
                    && setup.server.wasRequested(pluginlayout::archiveName())
                ? dialog
                : nullptr;
        },
        [](QWidget *dialog) { static_cast<DownloadManager *>(dialog)->reject(); });
    QElapsedTimer sinceRequested;
    sinceRequested.start();
    QTest::mouseClick(buttonOn(window.currentPage(), "Install"), Qt::LeftButton);
    QVERIFY(setup.server.wasRequested(firstModule));
    QVERIFY(!window.isWorking());
    clickButton(window.currentPage(), "Back");
    settle();
    QCOMPARE(window.page, int(BrixelleSetupDlg::StartPage));
    // Whatever is asked for from now on comes at once.
    setup.server.holdBack(firstModule, 0);
    setup.server.holdBack(pluginlayout::archiveName(), 0);

    ModalAnswers answers({QMessageBox::Ok});
    if (installNext) {
        window.switchPage(BrixelleSetupDlg::InstallPage);
        tick(row(window, "2019")->checkBox, false);
        tick(row(window, "2021")->checkBox, true);
        row(window, "Library")->pathEdit->setText(setup.sandbox.path("elsewhere/Brixelle"));
        setup.pressInstall();
    } else {
        window.switchPage(BrixelleSetupDlg::UninstallPage);
        clickButton(window.currentPage(), "Uninstall");
    }
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QTest::qWait(qMax(0, held + 1000 - int(sinceRequested.elapsed())));
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.details.join(" | ")));
    QCOMPARE(setup.sandbox.logLines().filter("outcome: "), QStringList {"outcome: done"});

    // Nothing of the first round: its choice, its library folder, or a part of its downloads.
    QVERIFY(!QFile::exists(setup.module("2019")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(!QFile::exists(firstLibrary));
    QVERIFY(!QFile::exists(downloadedFilePath(pluginlayout::moduleName("2019"))));
    if (installNext) {
        QCOMPARE(readFile(setup.module("2021")),
                 readFile(setup.server.homedir() + "/plugins/" + pluginlayout::moduleName("2021")));
        QCOMPARE(recorded("2021", "Installdir"), setup.plugins("2021"));
        QCOMPARE(libraryRecorded(), setup.sandbox.path("elsewhere/Brixelle"));
        QVERIFY(setup.hostFilesInstalled("2021"));
    } else {
        QVERIFY(!QFile::exists(setup.module("2021")));
        QVERIFY(recorded("2021", "Installdir").isEmpty());
    }
}

QTEST_MAIN(InstallRoundsTest)
#include "install_rounds_test.moc"
