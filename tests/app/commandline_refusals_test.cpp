// What stops a run before it writes anything: another setup, a running 3ds Max, no 3ds Max
// or not the versions asked for, a registry that cannot be read.
#include "commandlinerow.h"

#include "hosts/pluginlayout.h"
#include "platform/setuplock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QTest>

#include <algorithm>

class CommandLineRefusalsTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void twoInstallsAtOnceOneWaitsItsTurn();
};

void CommandLineRefusalsTest::rows_data()
{
    commandlinerow::addColumns();
    const Staging nothing = commandlinerow::nothingStaged;
    const Check untouched = commandlinerow::nothingInstalled;
    const QStringList install = commandlinerow::quietInstall();

    QTest::newRow("another setup is running") << Staging([](CommandLineMachine &machine) {
        machine.otherSetup = platform::SetupLock::acquire();
        QVERIFY(machine.otherSetup.state() == platform::SetupLock::State::Held);
    }) << install + QStringList {"--all-versions"}
                                              << 7 << ""
                                              << "Another setup is running"
                                              << "outcome: exit code 7" << untouched;
    QTest::newRow("listing needs no lock") << Staging([](CommandLineMachine &machine) {
        machine.otherSetup = platform::SetupLock::acquire();
        QVERIFY(machine.otherSetup.state() == platform::SetupLock::State::Held);
    }) << QStringList {"--list"} << 0 << "3ds Max 2021"
                                           << ""
                                           << "" << untouched;
    // The user's hive in the registry stand-in cannot be read: a folder in its place.
    const Staging unreadableHive = [](CommandLineMachine &machine) {
        if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows) {
            machine.skipReason = "Windows' own registry cannot be made unreadable here";
            return;
        }
        QCOMPARE(runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                     .exitCode,
                 0);
        const QString hive =
            qEnvironmentVariable("BRIXELLE_REGISTRY_DIR") + "/HKEY_CURRENT_USER.reg";
        QVERIFY(QFile::rename(hive, hive + ".saved"));
        QVERIFY(QDir().mkpath(hive));
    };
    const Check nothingClaimedRemoved = [](CommandLineMachine &machine) {
        QVERIFY(QFile::exists(machine.module("2019")));
        QVERIFY(machine.sandbox.logLines().filter("registry key removed").isEmpty());
    };
    for (const QStringList &arguments :
         {QStringList {"--list"}, QStringList {"--uninstall", "--everything", "--quiet"},
          install + QStringList {"--all-versions"}})
        QTest::newRow(qPrintable("unreadable registry: " + arguments.first()))
            << unreadableHive << arguments << 5 << ""
            << "The registry cannot be read: HKEY_CURRENT_USER"
            << "" << nothingClaimedRemoved;
    QTest::newRow("3ds Max running") << Staging([](CommandLineMachine &machine) {
        const QString max = machine.sandbox.path("running/3dsmax.exe");
        QDir().mkpath(QFileInfo(max).absolutePath());
        QVERIFY(QFile::copy(BRIXELLE_FAKE_HOST, max));
        machine.runningHost.start(max, {"stay"});
        QTRY_VERIFY(QFile::exists(machine.sandbox.path("running/started")));
    }) << install + QStringList {"--all-versions"}
                                     << 3 << ""
                                     << "Please close all 3ds max versions"
                                     << "outcome: exit code 3" << untouched;
    QTest::newRow("no 3ds Max") << Staging([](CommandLineMachine &machine) {
        for (const char *key : {"21.0", "22.0"})
            machine.sandbox.recordHost(key, machine.sandbox.path(QString("gone/") + key));
    }) << install + QStringList {"--all-versions"}
                                << 4 << ""
                                << "No 3ds Max was found"
                                << "3ds Max found: none" << untouched;
    QTest::newRow("only versions not installed")
        << nothing << install + QStringList {"--versions", "2017"} << 4 << ""
        << "2017: not among the versions here (2019, 2021)"
        << "outcome: exit code 4" << untouched;
}

void CommandLineRefusalsTest::rows()
{
    commandlinerow::run();
}

// One setup at a time: while the first one waits for a module, the second one ends at once.
void CommandLineRefusalsTest::twoInstallsAtOnceOneWaitsItsTurn()
{
    CommandLineMachine machine;
    machine.server.holdBack("plugins/" + pluginlayout::moduleName("2021"), 1500);
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    const QList<SetupRun> runs = runSetups(machine, {install, install});
    QList<int> codes {runs.at(0).exitCode, runs.at(1).exitCode};
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<int> {0, 7}));
    const SetupRun &refused = runs.at(0).exitCode == 7 ? runs.at(0) : runs.at(1);
    QVERIFY(refused.err.contains("Another setup is running"));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
}

QTEST_MAIN(CommandLineRefusalsTest)
#include "commandline_refusals_test.moc"
