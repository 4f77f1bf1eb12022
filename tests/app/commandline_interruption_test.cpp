// A run stopped or killed in the middle: nothing half done is recorded, and the next run of
// the same command finishes the job.
#include "commandlinemachine.h"

#include "common/librarymarker.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QTest>

class CommandLineInterruptionTest : public QObject
{
    Q_OBJECT

private slots:
    void stopDuringUnpackingLeavesNothingHalfDone();
    void stopDuringTheDownloadsExitsSix();
    void killedRunIsFinishedByTheNext_data();
    void killedRunIsFinishedByTheNext();
};

void CommandLineInterruptionTest::stopDuringUnpackingLeavesNothingHalfDone()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("a windowless Windows program is ended by Ctrl+C in its console, which this test "
              "cannot send it");
    CommandLineMachine machine;
    QMap<QString, QByteArray> large = SignedServer::sampleLibrary();
    for (int i = 0; i < 3000; ++i)
        large.insert(QString("bricks/brick%1.bin").arg(i), QByteArray(20000, char('a' + i % 26)));
    machine.server.publishLibrary(large);
    const SetupRun run =
        runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"},
                 "unpacked: bricks/brick");
    QCOMPARE(run.exitCode, 6);
    QVERIFY(run.err.contains("Library: stopped after"));
    QVERIFY(machine.recordedLibrary().isEmpty());
    QVERIFY(!QFile::exists(machine.module("2019")));
    QVERIFY(machine.sandbox.logLines().contains("outcome: exit code 6"));
    // Every file that was written is whole.
    QDirIterator files(machine.library() + "/bricks", QDir::Files);
    int written = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        const int index = QFileInfo(path).baseName().mid(5).toInt();
        QCOMPARE(readFile(path), QByteArray(20000, char('a' + index % 26)));
        ++written;
    }
    QVERIFY(written > 0 && written < 3000);
}

void CommandLineInterruptionTest::stopDuringTheDownloadsExitsSix()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("a windowless Windows program is ended by Ctrl+C in its console, which this test "
              "cannot send it");
    CommandLineMachine machine;
    machine.server.holdBack("plugins/" + pluginlayout::moduleName("2021"), 30000);
    const SetupRun run =
        runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"},
                 "Downloading http");
    QCOMPARE(run.exitCode, 6);
    QVERIFY(machine.sandbox.logLines().contains("outcome: exit code 6"));
    QVERIFY(pluginrecord::pluginDirectory("2021").isEmpty());
    QVERIFY(!QFile::exists(machine.module("2021")));
}

void CommandLineInterruptionTest::killedRunIsFinishedByTheNext_data()
{
    // install, reinstall or uninstall, each run again after the kill; or an installation
    // killed, then a removal of everything.
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("exitAfter");
    const struct
    {
        const char *run;
        QStringList points;
    } runs[] = {
        {"install",
         {"unpacked: |1", "unpacked: |5", "written: |1", "written: |6", "written: |11",
          "written: |12", "registry value written|1", "registry value written|2",
          "registry value written|4"}},
        // Over an installation of the same release nothing is unpacked or written again (see
        // updates_test.cpp): only the records are.
        {"reinstall", {"registry value written|1", "registry value written|3"}},
        {"install, then removal",
         {"unpacked: |1", "unpacked: |5", "written: |1", "written: |6", "written: |12",
          "registry value written|1", "registry value written|3"}},
        {"uninstall",
         {"removed: |1", "removed: |2", "removed: |6", "removed: |12", "removed: |13",
          "removed: |20", "removed: |28", "removed: |30", "registry key removed|1",
          "registry key removed|2"}},
    };
    for (const auto &run : runs) {
        for (const QString &point : run.points)
            QTest::newRow(qPrintable(QString("%1, after %2").arg(run.run, point)))
                << QString(run.run) << point;
    }
}

// A run ended at once, as by a crash or a kill, right after one of its steps (a rename, a
// removal, a registry write): what it leaves records nothing that is not whole, and the same
// command run again finishes the job, says so, and leaves nothing of its own behind.
void CommandLineInterruptionTest::killedRunIsFinishedByTheNext()
{
    QFETCH(QString, run);
    QFETCH(QString, exitAfter);
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("the kill points are proven on the Linux backend");
    CommandLineMachine machine;
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    const QStringList removal {"--uninstall", "--everything", "--quiet"};
    if (run == "reinstall" || run == "uninstall")
        QCOMPARE(runSetup(machine, install).exitCode, 0);
    const QStringList command = run == "uninstall" ? removal : install;
    const bool endsRemoved = run == "uninstall" || run == "install, then removal";

    machine.exitAfter = exitAfter;
    const SetupRun killed = runSetup(machine, command);
    QCOMPARE(killed.exitCode, 137);
    machine.exitAfter.clear();
    const QMap<QString, QByteArray> library = SignedServer::sampleLibrary();
    const auto libraryWhole = [&machine, &library] {
        for (auto file = library.cbegin(); file != library.cend(); ++file) {
            if (readFile(machine.library() + "/" + file.key()) != file.value())
                return false;
        }
        return true;
    };
    // Right after the kill: what is recorded is there and whole. A removal may leave a record
    // whose files are partly gone: the next removal finishes it.
    if (run != "uninstall") {
        for (const char *label : {"2019", "2021"}) {
            if (!pluginrecord::pluginDirectory(label).isEmpty())
                QVERIFY2(machine.installed(label), label);
        }
        if (!machine.recordedLibrary().isEmpty())
            QVERIFY(libraryWhole());
    } else if (QDir(machine.library()).exists() && !QDir(machine.library()).isEmpty()) {
        QVERIFY(isMarkedLibrary(machine.library()));
    }

    const SetupRun again = runSetup(machine, endsRemoved ? removal : install);
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
    QVERIFY2(again.err.isEmpty(), qPrintable(again.err));
    if (endsRemoved) {
        for (const char *label : {"2019", "2021"}) {
            QVERIFY(!QFile::exists(machine.module(label)));
            for (const pluginlayout::HostFile &file : pluginlayout::hostFiles)
                QVERIFY2(!QFile::exists(machine.hostFile(label, file.target)), file.target);
        }
        QVERIFY(!QFile::exists(machine.library()));
        QVERIFY(!platform::registryKeyExists(platform::RegistryRoot::CurrentUser,
                                             pluginKey().toStdU16String()));
    } else {
        QVERIFY(machine.installed("2019"));
        QVERIFY(machine.installed("2021"));
        QCOMPARE(machine.recordedLibrary(), machine.library());
        QVERIFY(libraryWhole());
        QVERIFY(isMarkedLibrary(machine.library()));
    }
    // Nothing of ours is left: no copy on its way, no run's folder.
    QStringList leftovers;
    for (const QString &root : {machine.sandbox.root()}) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(pluginlayout::incomingSuffix()) || path.endsWith(".part")
                || QFileInfo(path).fileName().startsWith("brixelle-run-"))
                leftovers.append(path);
        }
    }
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join('\n')));
}

QTEST_MAIN(CommandLineInterruptionTest)
#include "commandline_interruption_test.moc"
