// The install page: its rows from the hosts and the records, the choices they give, and the
// folder chooser.
#include "dialogwatch.h"
#include "installation.h"
#include "modalanswer.h"
#include "pageactions.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/installpath.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class InstallPageTest : public QObject
{
    Q_OBJECT

private slots:
    // The test answers Qt's own folder chooser; Windows' native one it cannot reach.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void rowsFromHostsAndRecords();
    void installAllGivesItsStateToVersionRows();
    void libraryRowClearedRequestsNoArchive();
    void browseResultIsUsed();
};

void InstallPageTest::rowsFromHostsAndRecords()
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

void InstallPageTest::installAllGivesItsStateToVersionRows()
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

void InstallPageTest::libraryRowClearedRequestsNoArchive()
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

void InstallPageTest::browseResultIsUsed()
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

QTEST_MAIN(InstallPageTest)
#include "install_page_test.moc"
