#include "modalanswer.h"
#include "pageactions.h"
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "testhttpserver.h"

#include "common/setuplog.h"
#include "deploy/appsentry.h"
#include "deploy/machinerecord.h"
#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "install/installdefaults.h"
#include "platform/account.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "window/accountquestion.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/installpage.h"
#include "window/installpath.h"

#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

installPath *row(BrixelleSetupDlg &window, const QString &label)
{
    for (installPath *r : window.currentPage()->findChildren<installPath *>()) {
        if (r->checkBox->text() == label)
            return r;
    }
    return nullptr;
}

QCheckBox *installAll(BrixelleSetupDlg &window)
{
    return qobject_cast<installPage *>(window.currentPage())->installAllBox();
}

// Closes the download dialog that a press of Install leaves open when it was given nothing to
// fetch, and notes what it was asked for.
struct DialogWatch
{
    QStringList requests;
    bool closeWhenIdle = true;
    void arm()
    {
        QTimer::singleShot(0, [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<DownloadManager *>(top);
                if (!dialog || !dialog->isVisible())
                    continue;
                for (DownloadWidget *r : dialog->runningRows())
                    requests.append(r->fileName());
                for (const QUrl &url : dialog->waitingUrls())
                    requests.append(QFileInfo(url.path()).fileName());
                if (closeWhenIdle && dialog->runningRows().isEmpty()
                    && dialog->waitingUrls().isEmpty())
                    dialog->reject();
            }
        });
    }
};

// Every file below root, by path relative to it, with its contents' size and time.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> files;
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        files.insert(QDir(root).relativeFilePath(info.filePath()),
                     QString::number(info.size()) + "@"
                         + QString::number(info.lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

QString recorded(const QString &label, const char *value)
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label), value);
}

QString libraryRecorded()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                         pluginlayout::libraryDirValue());
}

// A sandbox with 3ds Max 2019 and 2021 (and 2020 when asked), a signed library and signed
// modules on the download server, and the setup window on its install page.
struct Installation : SetupMachine
{
    SignedServer server {sandbox};

    explicit Installation(const QStringList &labels = {"2019", "2021"})
        : SetupMachine(labels, 21)
    {
        for (const QString &label : labels)
            server.publish("plugins/" + pluginlayout::moduleName(label),
                           "module for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm'));
        server.publishLibrary(SignedServer::sampleLibrary());
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }

    BrixelleSetupDlg &open() { return openWindow(BrixelleSetupDlg::InstallPage); }
    void pressInstall()
    {
        QTest::mouseClick(buttonOn(window->currentPage(), "Install"), Qt::LeftButton);
        settle();
    }
    bool hostFilesInstalled(const QString &label) const
    {
        const QMap<QString, QByteArray> library = SignedServer::sampleLibrary();
        for (const pluginlayout::HostFile &file : pluginlayout::hostFiles) {
            const QString source = QString(file.source).mid(1).replace('\\', '/');
            if (readFile(hostFile(label, file.target)) != library.value(source))
                return false;
        }
        return true;
    }
};

using Tampering = std::function<void(Installation &, const QString &file, const QString &other)>;
// A directory field's text, which may depend on where the sandbox is.
using DirectoryText = std::function<QString(const Installation &)>;

} // namespace

Q_DECLARE_METATYPE(Tampering)
Q_DECLARE_METATYPE(DirectoryText)

class InstallTest : public QObject
{
    Q_OBJECT

private slots:
    // The test answers Qt's own folder chooser; Windows' native one it cannot reach.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void rowsFromHostsAndRecords();
    void installAllGivesItsStateToVersionRows();
    void libraryRowClearedRequestsNoArchive();
    void browseResultIsUsed();
    void defaultBaseAddressIsRecorded();
    void requestOrderAndPlainPrefix();
    void installsTickedVersions();
    void earlierArchiveIsUnpackedWithoutLibraryRow();
    void windowLivesWhileALargeLibraryUnpacks();
    void libraryUnpacksWhileAModuleArrives();
    void backDuringARoundEndsIt_data();
    void backDuringARoundEndsIt();
    void directoriesThatCannotBeRecordedAreRefused_data();
    void directoriesThatCannotBeRecordedAreRefused();
    void secondInstallBringsTheRunningDialogBack();
    void failedModuleKeepsTheInstalledOne();
    void emptyArchiveStillRecordsTheLibrary();
    void uncreatableLibraryKeepsThePage();
    void installAfterAnEndedRoundDownloadsAgain();
    void cancelledDownloadIsToldAsCancelled();
    void tamperedDownloadsAreRefused_data();
    void tamperedDownloadsAreRefused();
    void pathsTooLongForTheArchiveLayer();
    void anotherAccountIsAskedFirstAndInstallsForAllUsers();
};

void InstallTest::rowsFromHostsAndRecords()
{
    Installation setup;
    writeRegString(pluginVersionKey("2021"), "Installdir", "D:\\Custom\\plugins\\");
    BrixelleSetupDlg &window = setup.open();
    installPath *first = row(window, "2019");
    installPath *second = row(window, "2021");
    installPath *library = row(window, "Library");
    QVERIFY(first && second && library);
    QVERIFY(first->y() < second->y() && second->y() < library->y());
    QVERIFY(!first->checkBox->isChecked());
    QCOMPARE(first->pathEdit->text(), setup.plugins("2019"));
    QVERIFY(!first->pathEdit->isEnabled() && !first->browseButton->isEnabled());
    QVERIFY(second->checkBox->isChecked());
    QCOMPARE(second->pathEdit->text(), QString("D:\\Custom\\plugins\\"));
    QVERIFY(second->pathEdit->isEnabled() && second->browseButton->isEnabled());
    QVERIFY(library->checkBox->isChecked() && library->pathEdit->isEnabled());
    QCOMPARE(library->pathEdit->text(),
             QDir::toNativeSeparators(setup.sandbox.path("home/ann") + "/Brixelle/"));
    QVERIFY(!installAll(window)->isChecked());
    QCOMPARE(window.installSelection.keys(), (QStringList {"2019", "2021", "Library"}));
    QCOMPARE(window.installSelection.value("2019").first, false);
    QCOMPARE(window.installSelection.value("2019").second.absolutePath(), setup.plugins("2019"));
    QCOMPARE(window.installSelection.value("2021").first, true);

    // The version given on the command line preselects nothing; a recorded library is shown.
    writeRegString(pluginKey(), pluginlayout::libraryDirValue(), "/srv/bricks");
    window.versionGiven = true;
    window.setVersion("2019");
    QVERIFY(!row(window, "2019")->checkBox->isChecked());
    QCOMPARE(row(window, "Library")->pathEdit->text(), QString("/srv/bricks"));
}

void InstallTest::installAllGivesItsStateToVersionRows()
{
    Installation setup({"2019", "2020", "2021"});
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    tick(installAll(window), true);
    for (const char *label : {"2019", "2020", "2021"}) {
        QVERIFY(row(window, label)->checkBox->isChecked());
        QVERIFY(row(window, label)->pathEdit->isEnabled());
    }
    QVERIFY(!row(window, "Library")->checkBox->isChecked());

    tick(row(window, "2020")->checkBox, false);
    QVERIFY(!installAll(window)->isChecked());
    QVERIFY(row(window, "2019")->checkBox->isChecked());
    QVERIFY(row(window, "2021")->checkBox->isChecked());

    tick(installAll(window), true);
    tick(installAll(window), false);
    for (const char *label : {"2019", "2020", "2021"}) {
        QVERIFY(!row(window, label)->checkBox->isChecked());
        QVERIFY(!row(window, label)->browseButton->isEnabled());
    }
}

void InstallTest::libraryRowClearedRequestsNoArchive()
{
    Installation setup;
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    row(window, "Library")->pathEdit->setText(setup.sandbox.path("elsewhere"));
    DialogWatch watch;
    watch.arm();
    setup.pressInstall();
    QVERIFY(watch.requests.isEmpty());
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage)); // nothing came, nothing ran
    QCOMPARE(window.installSelection.value("Library").first, false);
    QCOMPARE(window.installSelection.value("Library").second.absolutePath(),
             setup.sandbox.path("elsewhere"));
}

void InstallTest::browseResultIsUsed()
{
    Installation setup;
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    const QString chosen = setup.sandbox.path("chosen");
    QDir().mkpath(chosen);
    const auto answerChooser = [](const QString &directory) {
        whenFound([] { return qobject_cast<QFileDialog *>(QApplication::activeModalWidget()); },
                  [directory](QWidget *shown) {
                      auto *dialog = static_cast<QFileDialog *>(shown);
                      QCOMPARE(dialog->windowTitle(), QString("Select install directory"));
                      if (directory.isEmpty()) {
                          dialog->reject();
                      } else {
                          dialog->setDirectory(directory);
                          QMetaObject::invokeMethod(dialog, "accept");
                      }
                  });
    };
    answerChooser(QString());
    QTest::mouseClick(row(window, "2019")->browseButton, Qt::LeftButton);
    QCOMPARE(row(window, "2019")->pathEdit->text(), setup.plugins("2019"));

    answerChooser(chosen);
    QTest::mouseClick(row(window, "2019")->browseButton, Qt::LeftButton);
    QCOMPARE(row(window, "2019")->pathEdit->text(), chosen);
    QCOMPARE(window.installSelection.value("2019").second.absolutePath(), chosen);

    setup.pressInstall();
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(QFile::exists(chosen + "/Brixelle_2019x64.dlt"));
    QCOMPARE(recorded("2019", "Installdir"), chosen);
}

void InstallTest::defaultBaseAddressIsRecorded()
{
    Installation setup;
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), "");
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    DialogWatch watch;
    watch.arm();
    setup.pressInstall();
    const QString stored = readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                         pluginlayout::hostPathValue());
    QVERIFY(stored.startsWith("http://"));
    QVERIFY(stored.endsWith("/homedir/"));
    QCOMPARE(installdefaults::downloadBaseAddress(), stored);
}

void InstallTest::requestOrderAndPlainPrefix()
{
    Installation setup;
    TestHttpServer plain;
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), plain.baseUrl() + "base");
    BrixelleSetupDlg &window = setup.open();
    tick(installAll(window), true);
    ModalAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    DialogWatch watch;
    watch.closeWhenIdle = false;
    watch.arm();
    setup.pressInstall();
    QCOMPARE(watch.requests,
             (QStringList {"Brixelle_2019x64.dlt", "Brixelle_2021x64.dlt", "basehome.zip"}));
    plain.requested.sort();
    // Each signature is asked for first; without one, its file is not fetched at all.
    QCOMPARE(plain.requested,
             (QStringList {"/basehome.zip.minisig", "/baseplugins/Brixelle_2019x64.dlt.minisig",
                           "/baseplugins/Brixelle_2021x64.dlt.minisig"}));
    // One box per failed download, then what could not be done.
    QCOMPARE(answers.texts.size(), 4);
    QCOMPARE(answers.texts.last(), QString("Not everything could be done:"));
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage)); // failed downloads still end there
    // Its picture does not say the installation is complete.
    const QImage shown = window.background->currentPicture().toImage();
    QCOMPARE(shown, QImage(":/rc/images/install_failed.png").convertToFormat(shown.format()));
}

void InstallTest::installsTickedVersions()
{
    Installation setup({"2019", "2020", "2021"});
    // 2020 was installed earlier and is left alone; 2021's flag holds text and is kept.
    writeFile(setup.module("2020"), "old 2020 module");
    writeRegString(pluginVersionKey("2020"), "Installdir", setup.plugins("2020"));
    writeRegString(pluginVersionKey("2020"), "autocheckversion", "0");
    writeRegString(pluginVersionKey("2021"), "autocheckversion", "0");
    const QMap<QString, QString> before = snapshot(setup.sandbox.root());

    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    tick(row(window, "2020")->checkBox, false);
    tick(row(window, "2021")->checkBox, true);
    setup.pressInstall();

    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QCOMPARE(window.background->currentPicture().toImage(),
             QImage(":/rc/images/install_finish.png")
                 .convertToFormat(window.background->currentPicture().toImage().format()));
    for (const char *label : {"2019", "2021"}) {
        QCOMPARE(readFile(setup.module(label)),
                 readFile(setup.server.homedir() + "/plugins/" + pluginlayout::moduleName(label)));
        QVERIFY(setup.hostFilesInstalled(label));
        QCOMPARE(recorded(label, "Installdir"), setup.plugins(label));
    }
    // 2019 is done whole (module, then its scripts and icons) before 2021 begins.
    const QStringList log = setup.sandbox.logLines();
    QList<int> order;
    for (const char *label : {"2019", "2021"}) {
        order.append(log.indexOf("written: " + QDir::toNativeSeparators(setup.module(label))));
        order.append(
            log.indexOf("written: "
                        + QDir::toNativeSeparators(setup.hosts.value(label)
                                                   + "/UI_ln/IconsDark/bx_lister_24i.bmp")));
    }
    QVERIFY2(!order.contains(-1) && std::is_sorted(order.begin(), order.end()),
             qPrintable(log.join('\n')));
    QCOMPARE(recorded("2019", "autocheckversion"), QString("1"));
    QCOMPARE(recorded("2021", "autocheckversion"), QString("0"));
    QCOMPARE(readFile(setup.module("2020")), QByteArray("old 2020 module"));
    QVERIFY(!setup.hostFilesInstalled("2020"));
    QCOMPARE(recorded("2020", "autocheckversion"), QString("0"));
    const QMap<QString, QByteArray> library = SignedServer::sampleLibrary();
    for (auto file = library.cbegin(); file != library.cend(); ++file)
        QCOMPARE(readFile(setup.library() + "/" + file.key()), file.value());
    // Shown as home\Brixelle/, recorded normalised.
    QCOMPARE(libraryRecorded(), setup.library());

    // Nothing was written outside the places an installation owns.
    const QStringList owned {"home/ann/Brixelle",
                             "tmp/",
                             "registry/",
                             "server-port",
                             "Autodesk/3ds Max 2019/plugins",
                             "Autodesk/3ds Max 2021/plugins"};
    const QMap<QString, QString> after = snapshot(setup.sandbox.root());
    for (auto file = after.cbegin(); file != after.cend(); ++file) {
        if (before.value(file.key()) == file.value())
            continue;
        bool allowed = std::any_of(owned.begin(), owned.end(),
                                   [&](const QString &p) { return file.key().startsWith(p); });
        for (const pluginlayout::HostFile &host : pluginlayout::hostFiles) {
            const QString suffix = QString(host.target).replace('\\', '/');
            allowed = allowed || file.key() == "Autodesk/3ds Max 2019" + suffix
                || file.key() == "Autodesk/3ds Max 2021" + suffix;
        }
        QVERIFY2(allowed, qPrintable(file.key()));
    }
}

void InstallTest::earlierArchiveIsUnpackedWithoutLibraryRow()
{
    Installation setup;
    // The archive of an earlier run lies in the download directory.
    QDir().mkpath(downloadDirectory());
    QFile::copy(setup.server.homedir() + "/home.zip", downloadedFilePath("home.zip"));
    QFile::copy(setup.server.homedir() + "/home.zip.minisig",
                signaturePath(downloadedFilePath("home.zip")));
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    tick(row(window, "2019")->checkBox, true);
    setup.pressInstall();
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(QFile::exists(setup.library() + "/base_bricks.db"));
    QVERIFY(setup.hostFilesInstalled("2019"));
    QCOMPARE(libraryRecorded(), setup.library());
}

void InstallTest::windowLivesWhileALargeLibraryUnpacks()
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
        if (window.statusLine() && window.statusLine()->isVisible()
            && !shown.contains(window.statusLine()->text()))
            shown.append(window.statusLine()->text());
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
void InstallTest::libraryUnpacksWhileAModuleArrives()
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

void InstallTest::backDuringARoundEndsIt_data()
{
    QTest::addColumn<bool>("installNext"); // or remove next
    QTest::newRow("then Install other choices") << true;
    QTest::newRow("then Uninstall") << false;
}

// Back while the round's downloads still run and nothing has arrived (so nothing is being
// installed yet, and Back is offered): the round ends with its page, its downloads are stopped,
// and what the user does next is done as chosen then, never with the first round's choices.
void InstallTest::backDuringARoundEndsIt()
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

void InstallTest::directoriesThatCannotBeRecordedAreRefused_data()
{
    QTest::addColumn<QString>("field"); // the row whose directory is refused
    QTest::addColumn<DirectoryText>("text");
    const auto fixed = [](const char *text) {
        return DirectoryText([text](const Installation &) { return QString(text); });
    };
    const auto inSandbox = [](const QString &relative) {
        return DirectoryText(
            [relative](const Installation &s) { return s.sandbox.path(relative); });
    };
    QTest::newRow("empty plug-in directory") << "2019" << fixed("  ");
    QTest::newRow("relative plug-in directory") << "2019" << fixed("plugins");
    QTest::newRow("working directory as library") << "Library" << fixed(".");
    QTest::newRow("library one unit too long to read back whole")
        << "Library" << DirectoryText([](const Installation &s) {
               const QString base = s.sandbox.path("l");
               return base + "/" + QString(128 - base.size(), 'x');
           });
    QTest::newRow("plug-in directory too long to read back whole")
        << "2019" << inSandbox(QString(200, 'p'));
    // Names that Windows takes for a device, a stream or a shorter name.
    QTest::newRow("a device name") << "2019" << inSandbox("Max/NUL");
    QTest::newRow("a device name with an extension") << "Library" << inSandbox("com1.lib/Brixelle");
    QTest::newRow("a stream") << "Library" << inSandbox("Brixelle:hidden");
    QTest::newRow("a trailing dot") << "2019" << inSandbox("plugins.");
    QTest::newRow("a trailing space") << "2019" << inSandbox("plugins /x");
    QTest::newRow("a character Windows refuses") << "Library" << inSandbox("lib?");
}

void InstallTest::directoriesThatCannotBeRecordedAreRefused()
{
    QFETCH(QString, field);
    QFETCH(DirectoryText, text);
    Installation setup;
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    row(window, field)->pathEdit->setText(text(setup));
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().contains(field));
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    // Refused before anything is downloaded or recorded.
    QVERIFY(window.currentPage()->findChildren<DownloadManager *>().isEmpty());
    QVERIFY(!QFile::exists(downloadedFilePath("home.zip")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(libraryRecorded().isEmpty());
}

void InstallTest::secondInstallBringsTheRunningDialogBack()
{
    Installation setup;
    TestHttpServer slow;
    slow.delayMs = 1500;
    for (const QString &path : {QString("plugins/Brixelle_2019x64.dlt"), QString("home.zip")}) {
        const QString file = setup.server.homedir() + "/" + path;
        slow.serve("/" + path, readFile(file));
        slow.serve("/" + path + ".minisig", readFile(file + ".minisig"));
    }
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), slow.baseUrl());
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);

    // Escape closes the dialog while its downloads go on.
    const auto shownDialog = [&window]() -> QWidget * {
        auto *dialog = window.currentPage()->findChild<DownloadManager *>();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };
    whenFound(shownDialog,
              [](QWidget *dialog) { static_cast<DownloadManager *>(dialog)->reject(); });
    QTest::mouseClick(buttonOn(window.currentPage(), "Install"), Qt::LeftButton);
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    int dialogs = 0;
    bool shownAgain = false;
    whenFound(shownDialog, [&](QWidget *) {
        const QList<DownloadManager *> found =
            window.currentPage()->findChildren<DownloadManager *>();
        dialogs = found.size();
        shownAgain = dialogs == 1 && found.first()->isVisible();
    });
    setup.pressInstall();
    QCOMPARE(dialogs, 1);
    QVERIFY(shownAgain);
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QCOMPARE(slow.requested.count("/plugins/Brixelle_2019x64.dlt"), 1);
    QCOMPARE(readFile(setup.module("2019")),
             readFile(setup.server.homedir() + "/plugins/Brixelle_2019x64.dlt"));
    QCOMPARE(recorded("2019", "Installdir"), setup.plugins("2019"));
}

void InstallTest::failedModuleKeepsTheInstalledOne()
{
    Installation setup;
    QFile::remove(setup.server.homedir() + "/plugins/Brixelle_2019x64.dlt");
    writeFile(setup.module("2019"), "working module of an earlier installation");
    writeRegString(pluginVersionKey("2019"), "Installdir", setup.plugins("2019"));
    writeRegString(pluginVersionKey("2019"), "autocheckversion", "0");
    BrixelleSetupDlg &window = setup.open();
    ModalAnswers answers({QMessageBox::Ok, QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 2);
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QCOMPARE(readFile(setup.module("2019")),
             QByteArray("working module of an earlier installation"));
    QVERIFY(!QFile::exists(setup.module("2019") + ".new"));
    QCOMPARE(recorded("2019", "Installdir"), setup.plugins("2019"));
    QCOMPARE(recorded("2019", "autocheckversion"), QString("0"));
    QVERIFY(setup.hostFilesInstalled("2019")); // the library's files still go in
}

void InstallTest::emptyArchiveStillRecordsTheLibrary()
{
    Installation setup;
    setup.server.publishLibrary({});
    BrixelleSetupDlg &window = setup.open();
    setup.pressInstall();
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(QDir(setup.library()).exists());
    QVERIFY(QDir(setup.library()).isEmpty());
    QCOMPARE(libraryRecorded(), setup.library());
}

void InstallTest::uncreatableLibraryKeepsThePage()
{
    Installation setup;
    writeFile(setup.sandbox.path("a-file"), "not a directory");
    BrixelleSetupDlg &window = setup.open();
    row(window, "Library")->pathEdit->setText(setup.sandbox.path("a-file/library"));
    tick(row(window, "2019")->checkBox, true);
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    QVERIFY(!QFile::exists(setup.module("2019")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(libraryRecorded().isEmpty());
}

// Only a dialog whose downloads still run comes back: after a round that was given nothing, or
// one whose installation stopped, Install fetches anew.
void InstallTest::installAfterAnEndedRoundDownloadsAgain()
{
    Installation setup;
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    DialogWatch watch;
    watch.arm();
    setup.pressInstall();
    QVERIFY(watch.requests.isEmpty());

    writeFile(setup.sandbox.path("a-file"), "not a directory");
    tick(row(window, "Library")->checkBox, true);
    row(window, "Library")->pathEdit->setText(setup.sandbox.path("a-file/library"));
    tick(row(window, "2019")->checkBox, true);
    {
        ModalAnswers answers({QMessageBox::Ok});
        DialogWatch again;
        again.arm();
        setup.pressInstall();
        QCOMPARE(answers.texts.size(), 1);
        QCOMPARE(again.requests, (QStringList {"Brixelle_2019x64.dlt", "home.zip"}));
    }
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));

    row(window, "Library")->pathEdit->setText(setup.library());
    DialogWatch last;
    last.arm();
    setup.pressInstall();
    QCOMPARE(last.requests, (QStringList {"Brixelle_2019x64.dlt", "home.zip"}));
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QCOMPARE(recorded("2019", "Installdir"), setup.plugins("2019"));
    QCOMPARE(libraryRecorded(), setup.library());
}

void InstallTest::cancelledDownloadIsToldAsCancelled()
{
    Installation setup;
    TestHttpServer slow;
    slow.delayMs = 3000;
    const QString module = setup.server.homedir() + "/plugins/Brixelle_2019x64.dlt";
    slow.serve("/plugins/Brixelle_2019x64.dlt", readFile(module));
    slow.serve("/plugins/Brixelle_2019x64.dlt.minisig", readFile(module + ".minisig"));
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), slow.baseUrl());
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "Library")->checkBox, false);
    tick(row(window, "2019")->checkBox, true);
    // The row's Cancel, once the row is there.
    whenFound(
        [&window]() -> QWidget * {
            auto *dialog = window.currentPage()->findChild<DownloadManager *>();
            return dialog && !dialog->runningRows().isEmpty()
                ? dialog->runningRows().first()->cancelButton()
                : nullptr;
        },
        [](QWidget *cancel) { QTest::mouseClick(cancel, Qt::LeftButton); });
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(answers.details.size(), 1);
    QVERIFY2(answers.details.first().startsWith("2019: the download was cancelled\n"),
             qPrintable(answers.details.first()));
    // The box names the log, which has what was done.
    QVERIFY2(answers.details.first().endsWith(QDir::toNativeSeparators(setuplog::path())),
             qPrintable(answers.details.first()));
    QVERIFY(!QFile::exists(setup.module("2019")));
}

void InstallTest::tamperedDownloadsAreRefused_data()
{
    // Done to the module and to the archive on the server, with "other" the 2021 module.
    QTest::addColumn<Tampering>("tamper");
    QTest::newRow("bytes changed")
        << Tampering([](Installation &, const QString &file, const QString &) {
               QByteArray bytes = readFile(file);
               bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
               writeFile(file, bytes);
           });
    QTest::newRow("signature changed")
        << Tampering([](Installation &, const QString &file, const QString &) {
               QByteArray text = readFile(file + ".minisig");
               const int line = text.indexOf('\n') + 10;
               text[line] = text[line] == 'A' ? 'B' : 'A';
               writeFile(file + ".minisig", text);
           });
    QTest::newRow("another key") << Tampering(
        [](Installation &, const QString &file, const QString &) {
            QVERIFY(SignedServer::sign(file, BRIXELLE_OTHER_SECRET_KEY));
        });
    QTest::newRow("signature of another file")
        << Tampering([](Installation &, const QString &file, const QString &other) {
               writeFile(file + ".minisig", readFile(other + ".minisig"));
           });
    // Authentic, signed by the right key, but for 2021 and for its own name.
    QTest::newRow("another version's module under this name")
        << Tampering([](Installation &, const QString &file, const QString &other) {
               writeFile(file, readFile(other));
               writeFile(file + ".minisig", readFile(other + ".minisig"));
           });
    QTest::newRow("truncated signature")
        << Tampering([](Installation &, const QString &file, const QString &) {
               writeFile(file + ".minisig", readFile(file + ".minisig").left(60));
           });
}

void InstallTest::tamperedDownloadsAreRefused()
{
    QFETCH(Tampering, tamper);
    Installation setup;
    const QString other = setup.server.homedir() + "/plugins/Brixelle_2021x64.dlt";
    for (const QString &file : {setup.server.homedir() + "/plugins/Brixelle_2019x64.dlt",
                                setup.server.homedir() + "/home.zip"})
        tamper(setup, file, other);
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    // The dialog refuses both downloads, then the summary says what could not be done.
    ModalAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 3);
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(!QFile::exists(setup.module("2019")));
    QVERIFY(!QFile::exists(downloadedFilePath("Brixelle_2019x64.dlt")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(!QFile::exists(setup.library() + "/base_bricks.db"));
    QVERIFY(libraryRecorded().isEmpty());
}

void InstallTest::pathsTooLongForTheArchiveLayer()
{
    Installation setup;
    QString deep = setup.sandbox.path("l");
    while (deep.size() < 270)
        deep += "/long-directory-name";
    BrixelleSetupDlg &window = setup.open();
    row(window, "Library")->pathEdit->setText(deep);
    tick(row(window, "2019")->checkBox, true);
    {
        // Refused on the page, before anything is downloaded.
        ModalAnswers answers({QMessageBox::Ok});
        setup.pressInstall();
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().contains("too long"));
    }
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    QVERIFY(!QDir(deep).exists());
    QVERIFY(libraryRecorded().isEmpty());
    QVERIFY(!QFile::exists(setup.module("2019")));

    // The same with the archive's own path past the limit.
    QString tmp = setup.sandbox.path("t");
    while (tmp.size() < 270)
        tmp += "/long-temporary-directory";
    QDir().mkpath(tmp);
    setup.sandbox.useTemporaryDirectory(tmp);
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    // Where the temporary directory itself is too long for the system (Windows), the download
    // has no place to go and says so first.
    QVERIFY(!answers.texts.isEmpty());
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(!QFile::exists(setup.library() + "/base_bricks.db"));
    QVERIFY(libraryRecorded().isEmpty());
}

QTEST_MAIN(InstallTest)
// Elevated with an administrator's password while ann is signed in: before any page, a box names
// both accounts. Stop ends the run; for all users, the library's default is a folder every user
// can read, and the installation is recorded for the machine with a stub that asks for no rights.
void InstallTest::anotherAccountIsAskedFirstAndInstallsForAllUsers()
{
    if (platform::backslashIsSeparator())
        QSKIP("Windows gives a process its account and logon session, and Wine cannot elevate as "
              "another account: the Linux backend stages both");
    Installation setup;
    struct Staged
    {
        Staged()
        {
            qputenv("BRIXELLE_REGISTRY_USER", "admin");
            qputenv("BRIXELLE_SESSION_USER", "ann");
        }
        ~Staged()
        {
            qunsetenv("BRIXELLE_REGISTRY_USER");
            qunsetenv("BRIXELLE_SESSION_USER");
        }
    } staged;
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), setup.server.baseAddress());

    bool forAllUsers = false;
    {
        ModalAnswers answers({QMessageBox::Cancel});
        QVERIFY(!settleForeignAccount(forAllUsers));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY2(answers.texts.first().contains("runs as admin, but ann is signed in to Windows"),
                 qPrintable(answers.texts.first()));
        QVERIFY(!forAllUsers);
    }
    {
        ModalAnswers answers({QMessageBox::Yes});
        QVERIFY(settleForeignAccount(forAllUsers));
        QVERIFY(forAllUsers);
    }

    BrixelleSetupDlg &window = setup.open();
    window.session.forAllUsers = forAllUsers;
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    const QString shared = QString::fromStdU16String(platform::sharedDocumentsDirectory());
    QCOMPARE(row(window, "Library")->pathEdit->text(),
             QDir::toNativeSeparators(shared + "/Brixelle/"));
    tick(row(window, "2019")->checkBox, true);
    setup.pressInstall();
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QCOMPARE(machinerecord::versions(window.hosts), QStringList {"2019"});
    QCOMPARE(machinerecord::library(), shared + "/Brixelle");
    QCOMPARE(readRegString(platform::RegistryRoot::LocalMachine, machinerecord::activeSetupKey(),
                           "StubPath"),
             '"' + QDir::toNativeSeparators(appsentry::keptUserValuesProgram()) + '"');
}

#include "install_guards_test.moc"
