// A quiet installation from the command line: what it installs and records, what it says of
// what failed, and an offline layout made by --download-to.
#include "commandlinerow.h"

#include "download/downloadbatch.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "tests/support/diskfull.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class CommandLineInstallTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void offlineLayoutInstallsWithoutTheServer();
    void libraryUnpacksWhileAModuleArrives();
};

void CommandLineInstallTest::rows_data()
{
    commandlinerow::addColumns();
    const Staging nothing = commandlinerow::nothingStaged;
    const QStringList install = commandlinerow::quietInstall();

    // The library's disk fills up while it is unpacked: the system's reason, and no file of the
    // library left part-written.
    const QString diskFull = QString::fromStdU16String(diskFullText());
    QTest::newRow("library on a disk that fills up")
        << Staging([](CommandLineMachine &machine) {
               commandlinerow::fillSmallDiskLeaving(machine, 8192);
           })
        << install + QStringList {"--versions", "2019", "--library", "{small disk}/Brixelle"} << 5
        << "" << diskFull << "outcome: exit code 5" << Check([](CommandLineMachine &machine) {
               QVERIFY(machine.sandbox.logLines().filter("Unknown error").isEmpty());
               const QString library = commandlinerow::smallDisk() + "/Brixelle";
               const QMap<QString, QByteArray> sample = SignedServer::sampleLibrary();
               int whole = 0;
               for (auto file = sample.cbegin(); file != sample.cend(); ++file) {
                   const QString path = library + "/" + file.key();
                   if (!QFile::exists(path))
                       continue;
                   QCOMPARE(readFile(path), file.value());
                   ++whole;
               }
               QVERIFY(whole < sample.size());
           });
    // The downloads' disk (the setup's temporary directory) fills up: the system's reason for
    // the file that did not fit, and neither it nor what needs it installed.
    QTest::newRow("downloads on a disk that fills up")
        << Staging([](CommandLineMachine &machine) {
               commandlinerow::fillSmallDiskLeaving(machine, 8192);
               machine.temporaryDirectory = commandlinerow::smallDisk() + "/temp";
               QVERIFY(QDir().mkpath(machine.temporaryDirectory));
           })
        << install + QStringList {"--versions", "2019"} << 5 << "" << diskFull << ""
        << Check([](CommandLineMachine &machine) {
               QVERIFY(machine.recordedLibrary().isEmpty());
               QVERIFY(!machine.installed("2019"));
           });
    QTest::newRow("one version not installed")
        << nothing << install + QStringList {"--versions", "2019,2017"} << 5 << "Done: 2019"
        << "2017: not among"
        << "outcome: exit code 5" << Check([](CommandLineMachine &machine) {
               QVERIFY(machine.installed("2019"));
               QVERIFY(!QFile::exists(machine.module("2021")));
           });
    QTest::newRow("everything")
        << nothing << install + QStringList {"--all-versions"} << 0 << "Done: 2021"
        << ""
        << "outcome: exit code 0" << Check([](CommandLineMachine &machine) {
               QVERIFY(machine.installed("2019"));
               QVERIFY(machine.installed("2021"));
               QCOMPARE(machine.recordedLibrary(), machine.library());
               const QStringList log = machine.sandbox.logLines();
               QVERIFY(
                   log.contains("command line: --install --accept-licence --quiet --all-versions"));
               QVERIFY(
                   log.contains("written: " + QDir::toNativeSeparators(machine.module("2021"))));
               QVERIFY(log.filter(QRegularExpression("^downloaded http://127.0.0.1:\\d+/homedir/"
                                                     "home.zip: [\\d,]+ bytes, signature verified"))
                           .size()
                       == 1);
               QVERIFY(!log.filter("registry value written: HKEY_CURRENT_USER\\Software\\Vantorix"
                                   "\\Brixelle\\2021\\Installdir = ")
                            .isEmpty());
           });
    QTest::newRow("everything, with a window of its progress")
        << Staging([](CommandLineMachine &) {})
        << QStringList {"--install", "--accept-licence", "--all-versions"} << 0 << "Done: 2021"
        << ""
        << "outcome: exit code 0" << Check([](CommandLineMachine &machine) {
               QVERIFY(machine.installed("2019"));
               QVERIFY(machine.installed("2021"));
           });
    QTest::newRow("a 404") << Staging([](CommandLineMachine &machine) {
        QFile::remove(machine.server.homedir() + "/plugins/" + pluginlayout::moduleName("2021"));
    }) << install + QStringList {"--all-versions"}
                           << 5 << "Done: 2019"
                           << "2021: the download did not arrive whole"
                           << "outcome: exit code 5" << Check([](CommandLineMachine &machine) {
                                  QVERIFY(machine.installed("2019"));
                                  QVERIFY(!QFile::exists(machine.module("2021")));
                                  QVERIFY(pluginrecord::pluginDirectory("2021").isEmpty());
                              });
    QTest::newRow("a bad signature")
        << Staging([](CommandLineMachine &machine) {
               machine.server.publish("plugins/" + pluginlayout::moduleName("2021"),
                                      CommandLineMachine::moduleBody("2021"),
                                      BRIXELLE_OTHER_SECRET_KEY);
           })
        << install + QStringList {"--all-versions"} << 5 << "Done: 2019"
        << "Brixelle_2021x64.dlt cannot be trusted: the file was signed by another key"
        << "outcome: exit code 5" << Check([](CommandLineMachine &machine) {
               QVERIFY(!QFile::exists(machine.module("2021")));
           });
}

void CommandLineInstallTest::rows()
{
    commandlinerow::run();
}

void CommandLineInstallTest::offlineLayoutInstallsWithoutTheServer()
{
    CommandLineMachine machine;
    const QString layout = machine.sandbox.path("layout");
    const SetupRun fetched =
        runSetup(machine, {"--download-to", layout, "--all-versions", "--quiet"});
    QVERIFY2(fetched.exitCode == 0, qPrintable(fetched.err));
    for (const QString &file :
         QStringList {"home.zip", "plugins/" + pluginlayout::moduleName("2021")}) {
        QCOMPARE(readFile(layout + "/" + file), readFile(machine.server.homedir() + "/" + file));
        QVERIFY(QFile::exists(layout + "/" + file + ".minisig"));
    }
    // Nothing is left to fetch from, and the recorded address leads nowhere.
    QVERIFY(QDir(machine.server.homedir()).removeRecursively());
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), "http://127.0.0.1:1/homedir/");

    const SetupRun installed = runSetup(
        machine,
        {"--install", "--accept-licence", "--all-versions", "--source", layout, "--quiet"});
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.err));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
    const QStringList log = machine.sandbox.logLines();
    const int run = log.lastIndexOf(QRegularExpression("command line: --install.*"));
    QVERIFY(run > 0);
    QVERIFY(log.mid(run).filter("downloaded http").isEmpty());
    QVERIFY2(log.mid(run).contains(QString("Taken home.zip from %1, signature verified")
                                       .arg(QDir::toNativeSeparators(layout))),
             qPrintable(log.mid(run).join('\n')));

    // A file of the layout that was changed afterwards is refused like a bad download.
    writeFile(layout + "/plugins/" + pluginlayout::moduleName("2021"), "changed");
    const SetupRun tampered = runSetup(
        machine,
        {"--install", "--accept-licence", "--versions", "2021", "--source", layout, "--quiet"});
    QCOMPARE(tampered.exitCode, 5);
    QVERIFY(tampered.err.contains("2021: the download's signature was refused"));
    QCOMPARE(readFile(machine.module("2021")), CommandLineMachine::moduleBody("2021"));
}

void CommandLineInstallTest::libraryUnpacksWhileAModuleArrives()
{
    if (DownloadBatch().parallelLimit() < 2)
        QSKIP("one download at a time: the library cannot arrive while a module is held back");
    CommandLineMachine machine;
    const QString held = "plugins/" + pluginlayout::moduleName("2021");
    machine.server.holdBack(held, 1500);
    const SetupRun run =
        runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
    const QStringList log = machine.sandbox.logLines();
    const int unpacked = log.indexOf(QRegularExpression("unpacked: .*"));
    const int arrived = log.indexOf(QRegularExpression("downloaded http.*/" + held + ":.*"));
    QVERIFY2(unpacked >= 0 && arrived > unpacked, qPrintable(log.join('\n')));
    // The library's lines come whole and in their order, before the versions'.
    QVERIFY(log.indexOf(QRegularExpression("written: .*")) > arrived);
}

QTEST_MAIN(CommandLineInstallTest)
#include "commandline_install_test.moc"
