// What an installation from the window copies and records, and what it leaves alone.
#include "installation.h"
#include "modalanswer.h"
#include "pageactions.h"

#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/installpath.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QTest>

#include <algorithm>

namespace {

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

} // namespace

class InstallCopiedTest : public QObject
{
    Q_OBJECT

private slots:
    void installsTickedVersions();
    void earlierArchiveIsUnpackedWithoutLibraryRow();
    void failedModuleKeepsTheInstalledOne();
    void emptyArchiveStillRecordsTheLibrary();
};

void InstallCopiedTest::installsTickedVersions()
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

void InstallCopiedTest::earlierArchiveIsUnpackedWithoutLibraryRow()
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

void InstallCopiedTest::failedModuleKeepsTheInstalledOne()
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

void InstallCopiedTest::emptyArchiveStillRecordsTheLibrary()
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

QTEST_MAIN(InstallCopiedTest)
#include "install_copied_test.moc"
