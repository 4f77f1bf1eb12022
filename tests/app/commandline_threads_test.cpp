// Runs as a user whose limit on processes leaves the setup few threads or none.
#include "commandlinemachine.h"
#include "processlimit.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class CommandLineThreadsTest : public QObject
{
    Q_OBJECT

private slots:
    void installationAndRemovalWithoutThreads();
    void downloadsUnderAProcessLimit_data();
    void downloadsUnderAProcessLimit();
};

// As a user whose limit on processes is reached (prlimit --nproc, a container's pids limit), no
// thread can be started: the installation and the removal do their work on the program's own
// thread instead, and end as they would otherwise. Linux alone: Windows has no such limit.
void CommandLineThreadsTest::installationAndRemovalWithoutThreads()
{
    if (const QString why = processlimit::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandLineMachine machine;
    const QString offline = machine.sandbox.path("offline");
    const SetupRun fetched = runSetup(machine,
                                      {"--download-to", offline, "--all-versions", "--source",
                                       machine.server.baseAddress(), "--quiet"});
    QVERIFY2(fetched.exitCode == 0, qPrintable(fetched.out + fetched.err));
    const QString program = machine.sandbox.path("brixelle-setup");
    QVERIFY(QFile::copy(QStringLiteral(BRIXELLE_SETUP_PROGRAM), program));
    QVERIFY(processlimit::giveToNobody(machine.sandbox.root()));
    machine.program = processlimit::launcher();
    const QStringList asNobody = processlimit::asNobody(1, program);

    const SetupRun installed =
        runSetup(machine,
                 QStringList(asNobody) << "--install"
                                       << "--accept-licence"
                                       << "--all-versions"
                                       << "--source" << offline << "--quiet");
    if (!installed.err.contains("Thread creation error"))
        QSKIP(qPrintable("the limit took no effect here: " + installed.err));
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.out + installed.err));
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY2(machine.installed(label), qPrintable(label));
    const SetupRun removed = runSetup(machine,
                                      QStringList(asNobody) << "--uninstall"
                                                            << "--everything"
                                                            << "--quiet");
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.out + removed.err));
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY(!QFileInfo::exists(machine.module(label)));
    QVERIFY(!QFileInfo::exists(machine.library()));
}

void CommandLineThreadsTest::downloadsUnderAProcessLimit_data()
{
    QTest::addColumn<int>("processes");
    for (int processes = 1; processes <= 6; ++processes)
        QTest::addRow("--nproc=%d", processes) << processes;
}

// Downloads under a limit on processes, at every limit from none to spare to a few: each run
// ends well before the runs' time-out, with the files installed or with the thread shortage
// said, never with a stall blamed on a server that was never asked. Linux alone, as above.
void CommandLineThreadsTest::downloadsUnderAProcessLimit()
{
    QFETCH(int, processes);
    if (const QString why = processlimit::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    CommandLineMachine machine;
    const QString program = machine.sandbox.path("brixelle-setup");
    QVERIFY(QFile::copy(QStringLiteral(BRIXELLE_SETUP_PROGRAM), program));
    QVERIFY(processlimit::giveToNobody(machine.sandbox.root()));
    machine.program = processlimit::launcher();
    QElapsedTimer took;
    took.start();
    const SetupRun run =
        runSetup(machine,
                 processlimit::asNobody(processes, program,
                                        {"--install", "--accept-licence", "--all-versions",
                                         "--source", machine.server.baseAddress(), "--quiet"}));
    const QString said = QString("after %1 s, exit code %2\n%3%4")
                             .arg(took.elapsed() / 1000.0)
                             .arg(run.exitCode)
                             .arg(run.out, run.err);
    QVERIFY2(run.exitCode != -1, qPrintable("killed: " + said));
    QVERIFY2(!run.err.contains("stalled"), qPrintable(said));
    if (run.exitCode == 0) {
        for (const QString &label : {QString("2019"), QString("2021")})
            QVERIFY2(machine.installed(label), qPrintable(label + '\n' + said));
        return;
    }
    QVERIFY2(run.err.contains("the system gave no thread to run it on"), qPrintable(said));
    // What did arrive may be installed; what did not is named.
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY2(machine.installed(label) || run.err.contains(label),
                 qPrintable(label + '\n' + said));
}

QTEST_MAIN(CommandLineThreadsTest)
#include "commandline_threads_test.moc"
