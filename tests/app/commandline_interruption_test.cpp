// A run stopped or killed in the middle: nothing half done is recorded, and the next run of
// the same command finishes the job.
#include "commandlinemachine.h"

#include "common/librarymarker.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "install/libraryupdate.h"
#include "platform/directory.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QSet>
#include <QTest>

namespace {

// Two releases of the plug-in for the update's journey: every module and the library's scripts
// and icons differ between them, its other files are the same.
const QString kOldRelease = QStringLiteral("1.0");
const QString kNewRelease = QStringLiteral("1.1");

QByteArray moduleOf(const QString &label, const QString &release)
{
    return CommandLineMachine::moduleBody(label) + " of " + release.toLatin1();
}

QMap<QString, QByteArray> libraryOf(const QString &release)
{
    QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
    for (auto file = files.begin(); file != files.end(); ++file) {
        if (file.key() != "base_bricks.db" && file.key() != "temp/scratch.tmp")
            file.value() += " of " + release.toLatin1();
    }
    return files;
}

void publishRelease(CommandLineMachine &machine, const QString &release)
{
    machine.server.signatureFields = "version:" + release;
    for (const char *label : {"2019", "2021"})
        machine.server.publish("plugins/" + pluginlayout::moduleName(label),
                               moduleOf(label, release));
    machine.server.publishLibrary(libraryOf(release));
}

QString libraryKey(const char *source)
{
    return QString(source).mid(1).replace('\\', '/');
}

// Which of the two releases the module of a 3ds Max version and each of its scripts and icons
// are (a file of neither counts as "neither"): one of them when all are of it, else "mixed".
QStringList releasesOfVersion(const CommandLineMachine &machine, const QString &label)
{
    const auto releaseOf = [](const QByteArray &placed, const auto &bodyOf) {
        for (const QString &release : {kOldRelease, kNewRelease}) {
            if (placed == bodyOf(release))
                return release;
        }
        return QStringLiteral("neither");
    };
    QStringList releases {releaseOf(readFile(machine.module(label)),
                                    [&label](const QString &r) { return moduleOf(label, r); })};
    for (const pluginlayout::HostFile &file : pluginlayout::hostFiles)
        releases.append(releaseOf(readFile(machine.hostFile(label, file.target)),
                                  [&file](const QString &release) {
                                      return libraryOf(release).value(libraryKey(file.source));
                                  }));
    return releases;
}

// The release the library in its folder is whole, or "mixed". A swap that a run began holds the
// rest of the new release in the copies beside their places, which the next run renames: the
// files then count as the copies.
QString releaseOfLibrary(const CommandLineMachine &machine)
{
    const QString staged =
        QString::fromStdU16String(platform::Directory::replacementName(std::u16string()));
    for (const QString &release : {kOldRelease, kNewRelease}) {
        const QMap<QString, QByteArray> files = libraryOf(release);
        bool whole = true;
        for (auto file = files.cbegin(); whole && file != files.cend(); ++file) {
            const QString path = machine.library() + "/" + file.key();
            whole = readFile(path) == file.value()
                || (release == kNewRelease && readFile(path + staged) == file.value());
        }
        if (whole)
            return release;
    }
    return QStringLiteral("mixed");
}

QString recordedVersion(const QString &key, const QString &value)
{
    return readRegString(platform::RegistryRoot::CurrentUser, key, value);
}

} // namespace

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
    // install, reinstall, update (an installation of a newer release over an older one) or
    // uninstall, each run again after the kill; or an installation killed, then a removal of
    // everything.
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
        // Six of the library's files changed, staged ("unpacked") and renamed ("updated") once
        // all are there; each module and the ten scripts and icons of each 3ds Max. "written: "
        // counts the registry's lines too; "written: /" only the files, of which the first
        // module is the first and the second the twelfth.
        {"update",
         {"unpacked: |1", "unpacked: |5", "updated: |3", "written: |1", "written: |6",
          "written: |12", "written: /|1", "written: /|12", "registry value written|1",
          "registry value written|3"}},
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
    const bool update = run == "update";
    if (update)
        publishRelease(machine, kOldRelease);
    if (run == "reinstall" || run == "uninstall" || update)
        QCOMPARE(runSetup(machine, install).exitCode, 0);
    if (update) {
        QCOMPARE(releaseOfLibrary(machine), kOldRelease);
        publishRelease(machine, kNewRelease);
    }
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
    if (update) {
        // Each module, each script and icon, and the library are the old release whole or the
        // new one whole; a version recorded as the new release has all of its files new. The
        // scripts and icons of a version are copied one by one: they may be of both until its
        // pending note is finished.
        for (const char *label : {"2019", "2021"}) {
            const QStringList releases = releasesOfVersion(machine, label);
            QVERIFY2(!releases.contains("neither"), qPrintable(releases.join(' ')));
            if (recordedVersion(pluginVersionKey(label), pluginlayout::moduleVersionValue())
                == kNewRelease)
                QCOMPARE(QSet<QString>(releases.cbegin(), releases.cend()),
                         QSet<QString> {kNewRelease});
        }
        const QString library = releaseOfLibrary(machine);
        QVERIFY2(library == kOldRelease || library == kNewRelease, qPrintable(library));
        if (recordedVersion(pluginKey(), pluginlayout::libraryVersionValue()) == kNewRelease)
            QCOMPARE(library, kNewRelease);
    } else if (run != "uninstall") {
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
    } else if (update) {
        for (const char *label : {"2019", "2021"}) {
            const QStringList releases = releasesOfVersion(machine, label);
            QCOMPARE(QSet<QString>(releases.cbegin(), releases.cend()),
                     QSet<QString> {kNewRelease});
            QCOMPARE(pluginrecord::pluginDirectory(label), machine.plugins(label));
            QCOMPARE(recordedVersion(pluginVersionKey(label), pluginlayout::moduleVersionValue()),
                     kNewRelease);
        }
        QCOMPARE(machine.recordedLibrary(), machine.library());
        QCOMPARE(releaseOfLibrary(machine), kNewRelease);
        QCOMPARE(recordedVersion(pluginKey(), pluginlayout::libraryVersionValue()), kNewRelease);
        QVERIFY(isMarkedLibrary(machine.library()));
    } else {
        QVERIFY(machine.installed("2019"));
        QVERIFY(machine.installed("2021"));
        QCOMPARE(machine.recordedLibrary(), machine.library());
        QVERIFY(libraryWhole());
        QVERIFY(isMarkedLibrary(machine.library()));
    }
    // Nothing of ours is left: no copy on its way, no note of an update, no run's folder.
    QStringList leftovers;
    for (const QString &root : {machine.sandbox.root()}) {
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(pluginlayout::incomingSuffix()) || path.endsWith(".part")
                || path.endsWith(QString::fromStdU16String(
                    platform::Directory::replacementName(std::u16string())))
                || QFileInfo(path).fileName() == LibraryUpdate::noteName()
                || QFileInfo(path).fileName().startsWith("brixelle-run-"))
                leftovers.append(path);
        }
    }
    QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join('\n')));
}

QTEST_MAIN(CommandLineInterruptionTest)
#include "commandline_interruption_test.moc"
