// What Windows and deployment tools see: the Apps & features entry and its kept copy, an
// installation for all users as the system account with Active Setup for each user, and a
// setup elevated by another account.
#include "commandlinemachine.h"

#include "deploy/appsentry.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "platform/paths.h"
#include "tests/support/manifest.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

namespace {

qint64 bytesOfFiles(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return bytes;
}

} // namespace

class CommandLineDeploymentTest : public QObject
{
    Q_OBJECT

private slots:
    void appsAndFeaturesFollowWhatIsInstalled_data();
    void appsAndFeaturesFollowWhatIsInstalled();
    void installationForAllUsersReachesEachAtLogon();
    void makersFolderAndKeyStayWhileTheyHoldAnythingElse();
    void elevationByAnotherAccountIsToldBeforeAnythingIsWritten();
};

void CommandLineDeploymentTest::appsAndFeaturesFollowWhatIsInstalled_data()
{
    // Each run is a command line, or the entry's own "QuietUninstallString", run as it stands.
    QTest::addColumn<QStringList>("runs");
    QTest::addColumn<QStringList>("recorded"); // the versions installed afterwards
    const QString install = "--install --accept-licence --versions 2021 --quiet";
    const QString installBoth = "--install --accept-licence --all-versions --quiet";
    QTest::newRow("installed") << QStringList {install} << QStringList {"2021"};
    QTest::newRow("installed again, with one more version")
        << QStringList {install, installBoth} << QStringList {"2019", "2021"};
    QTest::newRow("one of two versions removed")
        << QStringList {installBoth, "--uninstall --versions 2019 --quiet"} << QStringList {"2021"};
    QTest::newRow("removed by the entry's quiet uninstall string")
        << QStringList {installBoth, "QuietUninstallString"} << QStringList();
    QTest::newRow("removed by another setup")
        << QStringList {install, "--uninstall --everything --quiet"} << QStringList();
}

// What Windows lists, and deployment tools read, follows what is installed: every value of the
// entry, the kept copy, and nothing of either left once the plug-in is gone.
void CommandLineDeploymentTest::appsAndFeaturesFollowWhatIsInstalled()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, recorded);
    CommandLineMachine machine;
    for (const QString &command : runs) {
        machine.program = QStringLiteral(BRIXELLE_SETUP_PROGRAM);
        QStringList arguments = command.split(' ');
        if (command == "QuietUninstallString") {
            arguments = QProcess::splitCommand(entryText(command));
            QVERIFY2(!arguments.isEmpty(), "no quiet uninstall string");
            machine.program = arguments.takeFirst();
        }
        const SetupRun run = runSetup(machine, arguments);
        QVERIFY2(run.exitCode == 0, qPrintable(command + '\n' + run.out + run.err));
    }

    const QString keptCopy = appsentry::keptCopy();
    const QString folder = QFileInfo(keptCopy).absolutePath();
    const bool listed = platform::registryKeyExists(platform::RegistryRoot::LocalMachine,
                                                    appsentry::uninstallKey().toStdU16String());
    for (const QString &label : {QString("2019"), QString("2021")})
        QCOMPARE(machine.installed(label), recorded.contains(label));
    if (recorded.isEmpty()) {
        QVERIFY(!listed);
        // On Windows a temporary copy removes the kept one once the setup has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 15000);
        const QStringList temporary =
            QDir(machine.sandbox.path("tmp")).entryList({"brixelle-setup-removal-*"});
        QTRY_VERIFY2_WITH_TIMEOUT(
            QDir(machine.sandbox.path("tmp")).entryList({"brixelle-setup-removal-*"}).isEmpty(),
            qPrintable(temporary.join(", ")), 15000);
        return;
    }
    QVERIFY(listed);
    QCOMPARE(readFile(keptCopy), readFile(QStringLiteral(BRIXELLE_SETUP_PROGRAM)));
    const QString copy = '"' + QDir::toNativeSeparators(keptCopy) + '"';
    const QString library = machine.recordedLibrary();
    QCOMPARE(entryText("DisplayName"), QString("Brixelle for 3ds Max"));
    QCOMPARE(entryText("DisplayVersion"), QString(BRIXELLE_VERSION));
    QCOMPARE(entryText("Publisher"), QString("Vantorix"));
    QCOMPARE(entryText("DisplayIcon"), QDir::toNativeSeparators(keptCopy));
    QCOMPARE(entryText("InstallDate"), QDate::currentDate().toString("yyyyMMdd"));
    QCOMPARE(entryText("InstallLocation"), QDir::toNativeSeparators(library));
    QCOMPARE(entryText("UninstallString"), copy + " --open uninstall");
    QCOMPARE(entryText("QuietUninstallString"), copy + " --uninstall --all-versions --quiet");
    QCOMPARE(entryText("ModifyPath"), copy + " --repair");
    QCOMPARE(entryNumber("NoRepair"), 0);
    qint64 bytes = bytesOfFiles(machine.library());
    for (const QString &label : recorded) {
        bytes += QFileInfo(machine.module(label)).size();
        bytes += bytesOfFiles(machine.hosts.value(label) + "/MacroScripts")
            + bytesOfFiles(machine.hosts.value(label) + "/scripts")
            + bytesOfFiles(machine.hosts.value(label) + "/UI_ln");
    }
    QCOMPARE(entryNumber("EstimatedSize"), (bytes + 1023) / 1024);
}

// A deployment as the system account installs the files once, records the values for the
// machine, and each user gets them from the Active Setup stub at logon; its removal takes the
// files, the record and the stub.
void CommandLineDeploymentTest::installationForAllUsersReachesEachAtLogon()
{
    CommandLineMachine machine;
    // Windows gives a process its user; here the registry's user is staged.
    const bool usersStaged = !platform::backslashIsSeparator();
    const QString activeSetup = "Software\\Microsoft\\Active Setup\\Installed Components\\Brixelle";
    const QString shared = QDir::toNativeSeparators(machine.sandbox.path("Shared/Brixelle"));
    const QString sharedAsRecorded = machine.sandbox.path("Shared/Brixelle");
    // The system account has none of a user's settings: the deployment names the source.
    QStringList install {"--install", "--accept-licence",           "--all-versions",
                         "--source",  machine.server.baseAddress(), "--quiet"};
    if (usersStaged)
        machine.user = "SYSTEM";
    else
        install << "--all-users";

    const SetupRun withoutLibrary = runSetup(machine, install);
    QCOMPARE(withoutLibrary.exitCode, 1);
    QVERIFY2(withoutLibrary.err.contains("needs --library"), qPrintable(withoutLibrary.err));
    install << "--library" << shared;
    for (int round = 1; round <= 2; ++round) {
        const SetupRun run = runSetup(machine, install);
        QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
        QCOMPARE(machineText(activeSetup, "Version"),
                 QString(BRIXELLE_VERSION).replace('.', ',') + ',' + QString::number(round));
    }
    for (const QString &label : {QString("2019"), QString("2021")}) {
        QVERIFY(QFileInfo::exists(machine.module(label)));
        QCOMPARE(machineText(pluginVersionKey(label), pluginlayout::installDirValue()),
                 machine.plugins(label));
    }
    QCOMPARE(machineText(pluginKey(), pluginlayout::libraryDirValue()), sharedAsRecorded);
    // Windows starts the stub at each logon with that user's own rights: it runs a program that
    // asks for no elevation, never the setup, which asks for an administrator.
    const QString stub = machineText(activeSetup, "StubPath");
    const QString stubProgram = appsentry::keptUserValuesProgram();
    QCOMPARE(stub, '"' + QDir::toNativeSeparators(stubProgram) + '"');
    if (platform::backslashIsSeparator()) {
        QCOMPARE(requestedExecutionLevel(stubProgram.toStdU16String()), std::string("asInvoker"));
        QCOMPARE(requestedExecutionLevel(appsentry::keptCopy().toStdU16String()),
                 std::string("requireAdministrator"));
    }
    QCOMPARE(machineText(activeSetup, ""), QString("Brixelle for 3ds Max"));
    QVERIFY(entryText("QuietUninstallString").endsWith(" --all-users --quiet"));

    // Each user at their next logon.
    const QStringList users = usersStaged ? QStringList {"ann", "bob"} : QStringList {QString()};
    for (const QString &user : users) {
        QVERIFY(userText(user, pluginVersionKey("2021"), pluginlayout::installDirValue()).isEmpty()
                || !usersStaged);
        machine.user = user;
        QStringList arguments = QProcess::splitCommand(stub);
        machine.program = arguments.takeFirst();
        const SetupRun run = runSetup(machine, arguments);
        QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out + run.err));
        for (const QString &label : {QString("2019"), QString("2021")})
            QCOMPARE(userText(user, pluginVersionKey(label), pluginlayout::installDirValue()),
                     machine.plugins(label));
        QCOMPARE(userText(user, pluginKey(), pluginlayout::libraryDirValue()), sharedAsRecorded);
    }
    machine.program = QStringLiteral(BRIXELLE_SETUP_PROGRAM);
    const SetupRun listed = runSetup(machine, {"--list"});
    QVERIFY2(listed.out.contains("For all users: 2019, 2021; library " + sharedAsRecorded),
             qPrintable(listed.out));

    // Removed the way deployment tools do: the entry's quiet uninstall string, as the system.
    machine.user = usersStaged ? "SYSTEM" : QString();
    QStringList removal = QProcess::splitCommand(entryText("QuietUninstallString"));
    machine.program = removal.takeFirst();
    const SetupRun removed = runSetup(machine, removal);
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.out + removed.err));
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY(!QFileInfo::exists(machine.module(label)));
    // The maker's key and folder went with the last of what they held.
    for (const QString &key : {activeSetup, pluginKey(), makerKey(), appsentry::uninstallKey()})
        QVERIFY2(!platform::registryKeyExists(platform::RegistryRoot::LocalMachine,
                                              key.toStdU16String()),
                 qPrintable(key));
    const QString makersFolder =
        QFileInfo(QFileInfo(appsentry::keptCopy()).absolutePath()).absolutePath();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(makersFolder), 15000);
}

// The maker's folder and key hold what another of the maker's programs put there: the last
// removal leaves them, and that, as they are.
void CommandLineDeploymentTest::makersFolderAndKeyStayWhileTheyHoldAnythingElse()
{
    CommandLineMachine machine;
    const QStringList install {
        "--install",      "--accept-licence",
        "--all-versions", "--all-users",
        "--library",      QDir::toNativeSeparators(machine.sandbox.path("Shared/Brixelle")),
        "--source",       machine.server.baseAddress(),
        "--quiet"};
    QCOMPARE(runSetup(machine, install).exitCode, 0);
    const QString makersFolder =
        QFileInfo(QFileInfo(appsentry::keptCopy()).absolutePath()).absolutePath();
    writeFile(makersFolder + "/Other Tool/settings.ini", "other");
    const QString otherKey = makerKey() + "\\Other Tool";
    QVERIFY(writeMachineString(otherKey, "Version", "2"));

    const SetupRun removed = runSetup(machine, {"--uninstall", "--all-users", "--quiet"});
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.out + removed.err));
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(QFileInfo(appsentry::keptCopy()).absolutePath()),
                             15000);
    QCOMPARE(readFile(makersFolder + "/Other Tool/settings.ini"), QByteArray("other"));
    QCOMPARE(machineText(otherKey, "Version"), QString("2"));
    QVERIFY(!platform::registryKeyExists(platform::RegistryRoot::LocalMachine,
                                         pluginKey().toStdU16String()));
}

// A standard user who typed an administrator's password at the prompt runs the setup as the
// administrator, whose registry and profile ann's 3ds Max never reads. The setup says so before
// it writes anything; for all users it goes ahead, and ann gets the values at her logon.
void CommandLineDeploymentTest::elevationByAnotherAccountIsToldBeforeAnythingIsWritten()
{
    if (platform::backslashIsSeparator())
        QSKIP("Windows gives a process its account and logon session, and Wine cannot elevate as "
              "another account: the Linux backend stages both");
    CommandLineMachine machine;
    machine.user = "admin";
    machine.sessionUser = "ann";
    const QString installDir = pluginlayout::installDirValue();
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    for (const QStringList &arguments : {install, QStringList {"--uninstall", "--quiet"}}) {
        const SetupRun refused = runSetup(machine, arguments);
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("runs as admin, but ann is signed in to Windows")
                     && refused.err.contains("--all-users"),
                 qPrintable(refused.err));
    }
    for (const QString &label : {QString("2019"), QString("2021")}) {
        QVERIFY(!QFileInfo::exists(machine.module(label)));
        QVERIFY(userText("admin", pluginVersionKey(label), installDir).isEmpty());
    }
    QVERIFY(!QFileInfo::exists(appsentry::keptCopy()));

    const QString shared = machine.sandbox.path("Shared/Brixelle");
    const SetupRun forAll =
        runSetup(machine,
                 QStringList(install) << "--all-users"
                                      << "--library" << QDir::toNativeSeparators(shared)
                                      << "--source" << machine.server.baseAddress());
    QVERIFY2(forAll.exitCode == 0, qPrintable(forAll.out + forAll.err));
    machine.user = "ann";
    machine.sessionUser.clear();
    machine.program = appsentry::keptUserValuesProgram();
    QCOMPARE(runSetup(machine, {}).exitCode, 0);
    for (const QString &label : {QString("2019"), QString("2021")})
        QCOMPARE(userText("ann", pluginVersionKey(label), installDir), machine.plugins(label));
}

QTEST_MAIN(CommandLineDeploymentTest)
#include "commandline_deployment_test.moc"
