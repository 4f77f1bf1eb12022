// What a press of Install asks the download dialog for, and from where: the recorded address,
// the dialog brought back while its downloads run, a new round after an ended one, a cancel.
#include "dialogwatch.h"
#include "installation.h"
#include "modalanswer.h"
#include "pageactions.h"
#include "testhttpserver.h"

#include "common/setuplog.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "install/installdefaults.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/installpath.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class InstallDownloadsTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultBaseAddressIsRecorded();
    void requestOrderAndPlainPrefix();
    void secondInstallBringsTheRunningDialogBack();
    void installAfterAnEndedRoundDownloadsAgain();
    void cancelledDownloadIsToldAsCancelled();
};

void InstallDownloadsTest::defaultBaseAddressIsRecorded()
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

void InstallDownloadsTest::requestOrderAndPlainPrefix()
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

void InstallDownloadsTest::secondInstallBringsTheRunningDialogBack()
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

// Only a dialog whose downloads still run comes back: after a round that was given nothing, or
// one whose installation stopped, Install fetches anew.
void InstallDownloadsTest::installAfterAnEndedRoundDownloadsAgain()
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

void InstallDownloadsTest::cancelledDownloadIsToldAsCancelled()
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

QTEST_MAIN(InstallDownloadsTest)
#include "install_downloads_test.moc"
