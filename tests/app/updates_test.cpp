// Installing again, repairing and checking for updates, run as the real program in a sandbox
// machine against the tests' nginx, whose log counts what each request sent.
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "website.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "install/localcopies.h"
#include "window/downloadmanager.h"

#include <QDateTime>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QStringList kVersions {"2019", "2021"};

QByteArray moduleBody(const QString &label, const QByteArray &release = "1.0")
{
    return "module " + release + " for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm');
}

// A file's time well before any run, so that a file written again shows it.
const QDateTime kLongAgo = QDateTime(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A machine with 3ds Max 2019 and 2021 whose download server is a site of the tests' nginx.
struct Machine : SetupMachine
{
    WebSite site;

    Machine()
        : SetupMachine(kVersions, 21)
    {
        if (!site.missing().isEmpty())
            return;
        for (const QString &label : kVersions)
            publishModule(label, moduleBody(label));
        publishLibrary(SignedServer::sampleLibrary());
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), site.address("http"));
    }

    void publishModule(const QString &label, const QByteArray &body)
    {
        site.publish(pluginlayout::modulePathOnServer(label), body);
    }
    void publishLibrary(const QMap<QString, QByteArray> &files)
    {
        const QString zip = sandbox.path("made/home.zip");
        QDir().mkpath(QFileInfo(zip).absolutePath());
        QVERIFY(SignedServer::writeArchive(zip, files));
        site.publish(pluginlayout::archiveName(), readFile(zip));
    }

    // Every file the installation placed: modules, scripts and icons, the library's files.
    QStringList installedFiles() const
    {
        QStringList files;
        for (const QString &label : kVersions) {
            files.append(module(label));
            for (const pluginlayout::HostFile &file : pluginlayout::hostFiles)
                files.append(hostFile(label, file.target));
        }
        QDirIterator library(this->library(), QDir::Files, QDirIterator::Subdirectories);
        while (library.hasNext())
            files.append(library.next());
        return files;
    }
    void ageInstalledFiles() const
    {
        for (const QString &path : installedFiles()) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(path));
            QVERIFY(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
        }
    }
    // The paths whose time is no longer the one ageInstalledFiles() gave them.
    QStringList writtenSinceAged() const
    {
        QStringList written;
        for (const QString &path : installedFiles()) {
            if (QFileInfo(path).lastModified().toUTC() != kLongAgo)
                written.append(path);
        }
        return written;
    }
    QMap<QString, QByteArray> contents() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &path : installedFiles())
            all.insert(path, readFile(path));
        return all;
    }

    // The paths the server sent a body of since `from` lines of its log, signatures and index left
    // out;
    // and the bytes it sent in all.
    QStringList bodiesSent(int from) const
    {
        QStringList paths;
        for (const QString &line : site.transfers().mid(from)) {
            const QString path = line.section(' ', 1, 1);
            // The signatures, and the library's index every run looks for, are no bodies.
            if (!path.endsWith(".minisig") && !path.endsWith(".index"))
                paths.append(path.section('/', 3));
        }
        // In the order the downloads ended, which runs at once.
        paths.sort();
        return paths;
    }
    qint64 bytesSent(int from) const
    {
        static const QRegularExpression sent(QStringLiteral("sent=(\\d+)"));
        qint64 bytes = 0;
        for (const QString &line : site.transfers().mid(from))
            bytes += sent.match(line).captured(1).toLongLong();
        return bytes;
    }

    Run runSetup(const QStringList &arguments, const QString &exitAfter = QString())
    {
        QProcess setup;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The Windows program carries no offscreen platform, and no run here shows a window.
        environment.insert("QT_QPA_PLATFORM", "no-gui-expected");
        const QString runtime = sandbox.path("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        // "TEXT|N": the run ends as if killed after the Nth line of its log that holds TEXT.
        if (!exitAfter.isEmpty())
            environment.insert("BRIXELLE_TEST_EXIT_AFTER", exitAfter);
        setup.setProcessEnvironment(environment);
        setup.start(QStringLiteral(BRIXELLE_SETUP_PROGRAM), arguments);
        if (!setup.waitForFinished(120000))
            setup.kill();
        setup.waitForFinished();
        return {setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1,
                QString::fromLocal8Bit(setup.readAllStandardOutput()),
                QString::fromLocal8Bit(setup.readAllStandardError())};
    }
    Run install()
    {
        return runSetup({"--install", "--accept-licence", "--all-versions", "--quiet"});
    }
};

// Sorted, as bodiesSent() gives them.
const QStringList kEverything {pluginlayout::archiveName(),
                               "plugins/" + pluginlayout::moduleName("2019"),
                               "plugins/" + pluginlayout::moduleName("2021")};

// What a row does to the installed machine or its server before the run.
using Step = std::function<void(Machine &)>;

} // namespace

Q_DECLARE_METATYPE(Step)

class UpdatesTest : public QObject
{
    Q_OBJECT

private slots:
    void installingAgain_data();
    void installingAgain();
    void repair_data();
    void repair();
    void killedRepairIsFinishedByTheNext_data();
    void killedRepairIsFinishedByTheNext();
    void checkForUpdates_data();
    void checkForUpdates();
    void downloadDialogSaysWhatIsUpToDate_data();
    void downloadDialogSaysWhatIsUpToDate();
};

#define INSTALLED_MACHINE(machine)                                                                 \
    Machine machine;                                                                               \
    if (!machine.site.missing().isEmpty())                                                         \
        QSKIP(qPrintable(machine.site.missing()));                                                 \
    {                                                                                              \
        const Run first = machine.install();                                                       \
        QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));                          \
        QCOMPARE(machine.bodiesSent(0), kEverything);                                              \
    }

void UpdatesTest::installingAgain_data()
{
    QTest::addColumn<Step>("change");
    QTest::addColumn<QStringList>("fetched");
    QTest::addColumn<QStringList>("written"); // as the file names end
    QTest::addColumn<QStringList>("said");

    QTest::newRow("nothing changed")
        << Step([](Machine &) {}) << QStringList() << QStringList()
        << QStringList {"Already up to date: 2019", "Already up to date: 2021",
                        "Already up to date: " + pluginlayout::libraryLabel()};
    QTest::newRow("one module changed")
        << Step([](Machine &machine) { machine.publishModule("2021", moduleBody("2021", "1.1")); })
        << QStringList {"plugins/" + pluginlayout::moduleName("2021")}
        << QStringList {pluginlayout::moduleName("2021")}
        << QStringList {"Already up to date: 2019", "Done: 2021",
                        "Already up to date: " + pluginlayout::libraryLabel()};
    // Without an index the archive comes whole, but only the file that changed is written.
    QTest::newRow("one library file changed")
        << Step([](Machine &machine) {
               QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
               files["base_bricks.db"] = QByteArray(20000, 'B');
               machine.publishLibrary(files);
           })
        << QStringList {pluginlayout::archiveName()} << QStringList {"base_bricks.db"}
        << QStringList {"Already up to date: 2019", "Already up to date: 2021",
                        "Done: " + pluginlayout::libraryLabel()};
}

// An installation over one that holds what the server publishes fetches only the signatures
// and writes nothing of it; where something changed, only that is fetched and written.
void UpdatesTest::installingAgain()
{
    QFETCH(Step, change);
    QFETCH(QStringList, fetched);
    QFETCH(QStringList, written);
    QFETCH(QStringList, said);
    INSTALLED_MACHINE(machine);
    change(machine);
    const QMap<QString, QByteArray> before = machine.contents();
    machine.ageInstalledFiles();
    const int logged = machine.site.transfers().size();

    const Run again = machine.install();
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
    QCOMPARE(machine.bodiesSent(logged), fetched);
    if (fetched.isEmpty()) {
        // The signatures of three files, a few hundred bytes each, and nothing else.
        QCOMPARE(machine.site.transfers().size() - logged, 3);
        QVERIFY2(machine.bytesSent(logged) < 3 * 1024,
                 qPrintable(QString::number(machine.bytesSent(logged))));
    }
    QStringList writtenNames;
    for (const QString &path : machine.writtenSinceAged())
        writtenNames.append(QFileInfo(path).fileName());
    QCOMPARE(writtenNames, written);
    const QMap<QString, QByteArray> after = machine.contents();
    for (const QString &path : before.keys()) {
        if (!written.contains(QFileInfo(path).fileName()))
            QVERIFY2(after.value(path) == before.value(path), qPrintable(path));
    }
    for (const QString &line : said)
        QVERIFY2(again.out.contains(line), qPrintable(again.out));
    QVERIFY(machine.installedFiles().size() == before.size());
}

void UpdatesTest::repair_data()
{
    QTest::addColumn<Step>("damage");
    QTest::addColumn<QString>("damaged"); // the file, as SetupMachine names it
    QTest::addColumn<QStringList>("fetched");

    const QString module2021 = "plugins/" + pluginlayout::moduleName("2021");
    QTest::newRow("module deleted")
        << Step([](Machine &machine) { QVERIFY(QFile::remove(machine.module("2021"))); })
        << "module:2021" << QStringList {pluginlayout::archiveName(), module2021};
    QTest::newRow("module changed")
        << Step([](Machine &machine) { writeFile(machine.module("2021"), "not the module"); })
        << "module:2021" << QStringList {pluginlayout::archiveName(), module2021};
    QTest::newRow("script in 3ds Max deleted") << Step([](Machine &machine) {
        QVERIFY(QFile::remove(machine.hostFile("2019", "\\MacroScripts\\Macro_bx_lister.mcr")));
    }) << "host:2019:\\MacroScripts\\Macro_bx_lister.mcr"
                                               << QStringList {pluginlayout::archiveName()};
    QTest::newRow("icon in 3ds Max changed") << Step([](Machine &machine) {
        writeFile(machine.hostFile("2021", "\\UI_ln\\IconsDark\\bx_lister_24i.bmp"), "BM");
    }) << "host:2021:\\UI_ln\\IconsDark\\bx_lister_24i.bmp"
                                             << QStringList {pluginlayout::archiveName()};
    QTest::newRow("library file changed") << Step([](Machine &machine) {
        writeFile(machine.library() + "/base_bricks.db", QByteArray(20000, 'x'));
    }) << "library:base_bricks.db" << QStringList {pluginlayout::archiveName()};
    QTest::newRow("library file deleted") << Step([](Machine &machine) {
        QVERIFY(QFile::remove(machine.library() + "/bx_lister.ms"));
    }) << "library:bx_lister.ms" << QStringList {pluginlayout::archiveName()};
}

// A repair puts back the file that differs or is missing, fetching no module that is whole, and
// writes no other file.
void UpdatesTest::repair()
{
    QFETCH(Step, damage);
    QFETCH(QString, damaged);
    QFETCH(QStringList, fetched);
    INSTALLED_MACHINE(machine);
    const QMap<QString, QByteArray> whole = machine.contents();
    damage(machine);
    const QStringList where = damaged.split(':');
    const QString path = where.first() == "module" ? machine.module(where.at(1))
        : where.first() == "host" ? machine.hostFile(where.at(1), qPrintable(where.at(2)))
                                  : machine.library() + "/" + where.at(1);
    if (QFile::exists(path))
        QVERIFY(readFile(path) != whole.value(path));
    machine.ageInstalledFiles();
    const int logged = machine.site.transfers().size();

    const Run repaired = machine.runSetup({"--repair", "--quiet"});
    QVERIFY2(repaired.exitCode == 0, qPrintable(repaired.out + repaired.err));
    QCOMPARE(machine.bodiesSent(logged), fetched);
    QCOMPARE(machine.contents(), whole);
    QCOMPARE(machine.writtenSinceAged(), QStringList {path});
}

void UpdatesTest::killedRepairIsFinishedByTheNext_data()
{
    QTest::addColumn<QString>("exitAfter");
    for (const char *point :
         {"unpacked: |1", "written: |1", "written: |2", "registry value written|1"})
        QTest::newRow(point) << point;
}

// A repair ended at once after one of its steps leaves every file as it was or whole, and the
// next repair finishes it.
void UpdatesTest::killedRepairIsFinishedByTheNext()
{
    QFETCH(QString, exitAfter);
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("the kill points are proven on the Linux backend");
    INSTALLED_MACHINE(machine);
    const QMap<QString, QByteArray> whole = machine.contents();
    const QString script = machine.hostFile("2019", "\\scripts\\Startup\\bx_lister.ms");
    writeFile(machine.module("2021"), "not the module");
    writeFile(script, "not the script");
    writeFile(machine.library() + "/base_bricks.db", QByteArray(20000, 'x'));
    const QMap<QString, QByteArray> damaged = machine.contents();

    const Run killed = machine.runSetup({"--repair", "--quiet"}, exitAfter);
    QCOMPARE(killed.exitCode, 137);
    const QMap<QString, QByteArray> left = machine.contents();
    for (auto file = whole.cbegin(); file != whole.cend(); ++file)
        QVERIFY2(left.value(file.key()) == file.value()
                     || left.value(file.key()) == damaged.value(file.key()),
                 qPrintable(file.key()));

    const Run again = machine.runSetup({"--repair", "--quiet"});
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
    QCOMPARE(machine.contents(), whole);
    QDirIterator it(machine.sandbox.root(), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QVERIFY2(!path.endsWith(pluginlayout::incomingSuffix()) && !path.endsWith(".part"),
                 qPrintable(path));
    }
}

void UpdatesTest::checkForUpdates_data()
{
    QTest::addColumn<Step>("change");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("up to date") << Step([](Machine &) {}) << 0
                                << QStringList {"2019: up to date", "2021: up to date",
                                                pluginlayout::libraryLabel() + ": up to date"};
    QTest::newRow("a module published anew")
        << Step([](Machine &machine) { machine.publishModule("2019", moduleBody("2019", "1.1")); })
        << 8
        << QStringList {"2019: an update is available", "2021: up to date",
                        pluginlayout::libraryLabel() + ": up to date"};
    QTest::newRow("the library published anew") << Step([](Machine &machine) {
        QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
        files.insert("base_tiles.db", QByteArray(3000, 't'));
        machine.publishLibrary(files);
    }) << 8 << QStringList {pluginlayout::libraryLabel() + ": an update is available"};
    QTest::newRow("a module changed here")
        << Step([](Machine &machine) { writeFile(machine.module("2021"), "not the module"); }) << 8
        << QStringList {"2021: an update is available"};
    QTest::newRow("server unreachable") << Step([](Machine &) {
        // A port that was just free: nothing listens there.
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), "http://127.0.0.1:9/homedir/");
    }) << 5 << QStringList {"2019: could not be checked"};
}

// A check fetches only signatures, writes nothing and says with its exit code whether anything
// would change.
void UpdatesTest::checkForUpdates()
{
    QFETCH(Step, change);
    QFETCH(int, exitCode);
    QFETCH(QStringList, said);
    INSTALLED_MACHINE(machine);
    change(machine);
    const QMap<QString, QByteArray> before = machine.contents();
    machine.ageInstalledFiles();
    const int logged = machine.site.transfers().size();

    const Run checked = machine.runSetup({"--check-updates"});
    QVERIFY2(checked.exitCode == exitCode, qPrintable(checked.out + checked.err));
    const QString told = checked.out + checked.err;
    for (const QString &line : said)
        QVERIFY2(told.contains(line), qPrintable(told));
    QCOMPARE(machine.bodiesSent(logged), QStringList());
    QCOMPARE(machine.writtenSinceAged(), QStringList());
    QCOMPARE(machine.contents(), before);
}

void UpdatesTest::downloadDialogSaysWhatIsUpToDate_data()
{
    QTest::addColumn<Step>("change");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("fetched");

    const QString name = pluginlayout::moduleName("2019");
    QTest::newRow("installed module")
        << Step([](Machine &) {}) << name + " is already up to date." << QStringList();
    QTest::newRow("module published anew")
        << Step([](Machine &machine) { machine.publishModule("2019", moduleBody("2019", "1.1")); })
        << name + " has been downloaded." << QStringList {"plugins/" + name};
    // The window's second installation in one run: the download it already holds is checked
    // against the new signature and taken as it is.
    QTest::newRow("module downloaded earlier in the run") << Step([](Machine &machine) {
        QVERIFY(QFile::remove(machine.module("2019")));
        QWidget parent;
        DownloadManager earlier(&parent);
        QSignalSpy finished(&earlier, &DownloadManager::finished);
        earlier.requestDownload(
            QUrl(machine.site.address("http") + pluginlayout::modulePathOnServer("2019")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    }) << name + " has been downloaded." << QStringList();
}

// The window's download dialog asks the same question of what is installed, and its last line
// tells the row's end.
void UpdatesTest::downloadDialogSaysWhatIsUpToDate()
{
    QFETCH(Step, change);
    QFETCH(QString, said);
    QFETCH(QStringList, fetched);
    INSTALLED_MACHINE(machine);
    change(machine);
    InstallSelection selection;
    selection["2019"] = qMakePair(true, QDir(machine.plugins("2019")));
    LocalCopies copies(selection, LocalCopies::Purpose::Install, false);
    QWidget parent;
    DownloadManager dialog(&parent);
    dialog.decideBodyWith([&copies](const QString &name, const QByteArray &signature) {
        return copies.decide(name, signature);
    });
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.show();
    const int logged = machine.site.transfers().size();
    dialog.requestDownload(
        QUrl(machine.site.address("http") + pluginlayout::modulePathOnServer("2019")));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    auto *announcement = dialog.findChild<QLabel *>(QStringLiteral("ANNOUNCEMENT"));
    QVERIFY(announcement);
    QCOMPARE(announcement->text(), said);
    QCOMPARE(machine.bodiesSent(logged), fetched);
    QCOMPARE(copies.upToDate().contains("2019"), said.endsWith("up to date."));
}

QTEST_MAIN(UpdatesTest)
#include "updates_test.moc"
