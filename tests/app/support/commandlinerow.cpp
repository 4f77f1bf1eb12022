#include "commandlinerow.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace commandlinerow {

void addColumns()
{
    QTest::addColumn<Staging>("staging");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a text standard output holds
    QTest::addColumn<QString>("err"); // a text standard error holds
    QTest::addColumn<QString>("log"); // a line of the log, without its time
    QTest::addColumn<Check>("check");
}

void run()
{
    QFETCH(Staging, staging);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, log);
    QFETCH(Check, check);
    CommandLineMachine machine;
    arguments.replaceInStrings("{sandbox}", machine.sandbox.root());
    arguments.replaceInStrings("{small disk}", smallDisk());
    staging(machine);
    if (!machine.skipReason.isEmpty())
        QSKIP(qPrintable(machine.skipReason));
    const SetupRun run = runSetup(machine, arguments);
    QVERIFY2(run.exitCode == exitCode,
             qPrintable(QString("exit code %1\n%2\n%3").arg(run.exitCode).arg(run.out, run.err)));
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // A run that did all it was asked says nothing on standard error; Qt's own warnings about
    // the test's window platform belong to the runs that make a window.
    if (exitCode == 0 && err.isEmpty() && !mayShowWindow(arguments))
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    if (!log.isEmpty())
        QVERIFY2(machine.sandbox.logLines().contains(log),
                 qPrintable(machine.sandbox.logLines().join('\n')));
    check(machine);
}

void nothingStaged(CommandLineMachine &) { }

void nothingInstalled(CommandLineMachine &machine)
{
    QVERIFY(!QFile::exists(machine.module("2019")));
    QVERIFY(machine.recordedLibrary().isEmpty());
}

QStringList quietInstall()
{
    return {"--install", "--accept-licence", "--quiet"};
}

QString smallDisk()
{
    const QString path = qEnvironmentVariable("BRIXELLE_SMALL_DISK");
    // Wine shows the host's root as drive Z:.
    return path.isEmpty() || !platform::backslashIsSeparator() ? path : "Z:" + path;
}

void fillSmallDiskLeaving(CommandLineMachine &machine, qint64 room)
{
    const QString disk = smallDisk();
    if (disk.isEmpty()) {
        machine.skipReason = "no small file system to fill: scripts/test.sh mounts one and names "
                             "it in BRIXELLE_SMALL_DISK";
        return;
    }
    const QFileInfoList entries =
        QDir(disk).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                              : QFile::remove(entry.filePath()));
    QFile filler(disk + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) { }
    QVERIFY2(filler.size() > room, "the small disk is too small to leave room on");
    QVERIFY(filler.resize(filler.size() - room));
}

} // namespace commandlinerow
