// The setup's command line, run as the real program in a sandbox machine: exit code, standard
// output and error, files, registry values and the log after each row.
#include "processlimit.h"
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "website.h"

#include "common/librarymarker.h"
#include "common/setuplog.h"
#include "deploy/appsentry.h"
#include "download/downloadbatch.h"
#include "download/partialdownload.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "platform/keptcopy.h"
#include "platform/paths.h"
#include "platform/setuplock.h"
#include "tests/support/diskfull.h"
#include "tests/support/links.h"
#include "tests/support/manifest.h"

#include <QDate>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A sandbox with 3ds Max 2019 and 2021 and a download server that has everything for them.
struct Machine : SetupMachine
{
    SignedServer server {sandbox};
    QProcess runningHost; // a stand-in for 3ds Max, when a row starts one
    platform::SetupLock otherSetup; // held by this process, when a row stands in for one
    QString skipReason; // why the row cannot be staged here
    QString exitAfter; // "TEXT|N": the setups run end as if killed after that line of the log
    QString temporaryDirectory; // the setups' own, instead of the sandbox's, when set
    QString program = QStringLiteral(BRIXELLE_SETUP_PROGRAM); // what the runs start
    QString user; // whose registry the runs have as their own, where users can be staged
    QString sessionUser; // who is signed in to Windows, where it can be staged and differs
    QString proxyPassword; // given to the runs as the command line's proxy password
    std::function<bool()> killWhen; // the runs are killed once this holds
    QMap<QString, QString> environment; // set for the runs besides what they inherit

    Machine()
        : SetupMachine({"2019", "2021"}, 21)
    {
        for (const char *label : {"2019", "2021"})
            server.publish("plugins/" + pluginlayout::moduleName(label), moduleBody(label));
        server.publishLibrary(SignedServer::sampleLibrary());
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }
    ~Machine()
    {
        runningHost.kill();
        runningHost.waitForFinished();
    }

    static QByteArray moduleBody(const QString &label)
    {
        return "module for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm');
    }
    bool installed(const QString &label) const
    {
        return readFile(module(label)) == moduleBody(label)
            && pluginrecord::pluginDirectory(label) == plugins(label)
            && readFile(hostFile(label, "\\MacroScripts\\Macro_bx_lister.mcr"))
            == SignedServer::sampleLibrary().value("Macro_bx_lister.mcr");
    }
    QString recordedLibrary() const
    {
        return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                             pluginlayout::libraryDirValue());
    }
};

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Whether the setup may make a GUI application: only a right command line for an installation
// or a removal without --quiet shows its progress in a window. Anything else on a platform that
// does not exist would end at once.
// Where a body cut short is kept for resuming, as an earlier run would leave it.
QString keptBody()
{
    return PartialDownload::bodyPathFor(QUrl("http://127.0.0.1:1/homedir/home.zip"));
}

bool mayShowWindow(const QStringList &arguments)
{
    for (const char *other : {"--quiet", "--list", "--download-to", "--help", "--version"}) {
        if (arguments.contains(other))
            return false;
    }
    return arguments.contains("--install") != arguments.contains("--uninstall")
        && !arguments.contains("");
}

// Runs setups with these arguments, all at once, while this process's event loop serves the
// downloads. With `whenLogShows`, they are asked to end once the log holds that text.
QList<Run> runSetups(Machine &machine, const QList<QStringList> &commands,
                     const QString &whenLogShows = {})
{
    std::vector<std::unique_ptr<QProcess>> setups;
    QEventLoop loop;
    const auto allEnded = [&setups] {
        for (const auto &setup : setups) {
            if (setup->state() != QProcess::NotRunning)
                return false;
        }
        return true;
    };
    for (const QStringList &arguments : commands) {
        auto setup = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The Windows program carries no offscreen platform: it must fall back to its own,
        // where Qt would otherwise stop it with an error box that nobody answers.
        environment.insert("QT_QPA_PLATFORM",
                           mayShowWindow(arguments) ? "offscreen" : "no-gui-expected");
        // Qt's GUI platforms ask for one, and would say so on standard error.
        const QString runtime = machine.sandbox.path("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        if (!machine.temporaryDirectory.isEmpty()) {
            for (const char *name : {"TMPDIR", "TMP", "TEMP"})
                environment.insert(name, QDir::toNativeSeparators(machine.temporaryDirectory));
        }
        if (!machine.exitAfter.isEmpty())
            environment.insert("BRIXELLE_TEST_EXIT_AFTER", machine.exitAfter);
        if (!machine.user.isEmpty())
            environment.insert("BRIXELLE_REGISTRY_USER", machine.user);
        if (!machine.sessionUser.isEmpty())
            environment.insert("BRIXELLE_SESSION_USER", machine.sessionUser);
        if (!machine.proxyPassword.isEmpty())
            environment.insert("BRIXELLE_PROXY_PASSWORD", machine.proxyPassword);
        for (auto variable = machine.environment.cbegin(); variable != machine.environment.cend();
             ++variable)
            environment.insert(variable.key(), variable.value());
        setup->setProcessEnvironment(environment);
        QObject::connect(setup.get(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                         &loop, [&] {
                             if (allEnded())
                                 loop.quit();
                         });
        QObject::connect(setup.get(), &QProcess::errorOccurred, &loop,
                         [&](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart && allEnded())
                                 loop.quit();
                         });
        setups.push_back(std::move(setup));
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (!whenLogShows.isEmpty() && machine.sandbox.logLines().join('\n').contains(whenLogShows))
            for (const auto &setup : setups)
                setup->terminate();
        if (machine.killWhen && machine.killWhen())
            for (const auto &setup : setups)
                setup->kill();
    });
    watch.start(5);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    for (std::size_t i = 0; i < setups.size(); ++i)
        setups[i]->start(machine.program, commands.at(int(i)));
    loop.exec();
    QList<Run> runs;
    for (const auto &setup : setups) {
        if (setup->state() != QProcess::NotRunning) {
            setup->kill();
            setup->waitForFinished();
        }
        runs.append({setup->exitStatus() == QProcess::NormalExit ? setup->exitCode() : -1,
                     QString::fromLocal8Bit(setup->readAllStandardOutput()),
                     QString::fromLocal8Bit(setup->readAllStandardError())});
    }
    return runs;
}

Run runSetup(Machine &machine, const QStringList &arguments, const QString &whenLogShows = {})
{
    return runSetups(machine, {arguments}, whenLogShows).first();
}

// A file system of a megabyte, mounted by scripts/test.sh for the full-disk rows and named in
// BRIXELLE_SMALL_DISK; empty where none was given.
QString smallDisk()
{
    const QString path = qEnvironmentVariable("BRIXELLE_SMALL_DISK");
    // Wine shows the host's root as drive Z:.
    return path.isEmpty() || !platform::backslashIsSeparator() ? path : "Z:" + path;
}

// Empties the small disk, then fills it until a write fails and gives back `room` bytes.
void fillSmallDiskLeaving(Machine &machine, qint64 room)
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

// A link at `link` to `target`; where this system makes none, the row is skipped with why.
void linkOrSkip(Machine &machine, const QString &link, const QString &target)
{
    if (!links::makeLink(link.toStdString(), target.toStdString(), false))
        machine.skipReason = "this system makes no link to a file here";
}

// What a row does to the machine before the run (staging), or checks after it.
using Step = std::function<void(Machine &)>;
using Staging = Step;
using Check = Step;

} // namespace

Q_DECLARE_METATYPE(Step)

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void sourceOverTls_data();
    void sourceOverTls();
    void throughAProxyThatAsks_data();
    void throughAProxyThatAsks();
    void killedDownloadResumesAtTheNextRun_data();
    void killedDownloadResumesAtTheNextRun();
    void offlineLayoutInstallsWithoutTheServer();
    void twoInstallsAtOnceOneWaitsItsTurn();
    void libraryUnpacksWhileAModuleArrives();
    void stopDuringUnpackingLeavesNothingHalfDone();
    void stopDuringTheDownloadsExitsSix();
    void listTellsWhatIsThere_data();
    void listTellsWhatIsThere();
    void killedRunIsFinishedByTheNext_data();
    void killedRunIsFinishedByTheNext();
    void appsAndFeaturesFollowWhatIsInstalled_data();
    void appsAndFeaturesFollowWhatIsInstalled();
    void installationForAllUsersReachesEachAtLogon();
    void makersFolderAndKeyStayWhileTheyHoldAnythingElse();
    void installationAndRemovalWithoutThreads();
    void downloadsUnderAProcessLimit_data();
    void downloadsUnderAProcessLimit();
    void elevationByAnotherAccountIsToldBeforeAnythingIsWritten();
    void outputAndLogAreTheSameInEveryLanguage();
};

void CommandLineTest::rows_data()
{
    QTest::addColumn<Staging>("staging");
    // {sandbox}: the sandbox's root; {small disk}: a file system of its own that a row may fill
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // a text standard output holds
    QTest::addColumn<QString>("err"); // a text standard error holds
    QTest::addColumn<QString>("log"); // a line of the log, without its time
    QTest::addColumn<Check>("check");

    const Staging nothing = [](Machine &) {};
    const Check untouched = [](Machine &machine) {
        QVERIFY(!QFile::exists(machine.module("2019")));
        QVERIFY(machine.recordedLibrary().isEmpty());
    };
    const QStringList install {"--install", "--accept-licence", "--quiet"};

    QTest::newRow("help") << nothing << QStringList {"--help"} << 0 << "--download-to DIR"
                          << ""
                          << "" << untouched;
    QTest::newRow("version") << nothing << QStringList {"--version"} << 0 << "Brixelle setup 1."
                             << ""
                             << "" << untouched;
    QTest::newRow("unknown option")
        << nothing << QStringList {"--install", "--frobnicate"} << 1 << ""
        << "Unknown option: --frobnicate"
        << "" << untouched;
    QTest::newRow("a proxy's password on the command line")
        << nothing
        << install + QStringList {"--all-versions", "--proxy", "http://me:secret@127.0.0.1:3128"}
        << 1 << ""
        << "the password in the environment variable BRIXELLE_PROXY_PASSWORD"
        << "" << untouched;
    QTest::newRow("a proxy that is not an address")
        << nothing << install + QStringList {"--all-versions", "--proxy", "ftp://127.0.0.1:21"} << 1
        << ""
        << "--proxy takes an address such as http://proxy.example:3128"
        << "" << untouched;
    QTest::newRow("two actions") << nothing << QStringList {"--install", "--list"} << 1 << ""
                                 << "exactly one of"
                                 << "" << untouched;
    QTest::newRow("option of another action")
        << nothing << QStringList {"--uninstall", "--accept-licence"} << 1 << ""
        << "--accept-licence does not go with this action"
        << "" << untouched;
    QTest::newRow("licence not accepted")
        << nothing << QStringList {"--install", "--all-versions", "--quiet"} << 2 << ""
        << "brixelle-licence.txt"
        << "outcome: exit code 2" << untouched;
    QTest::newRow("another setup is running") << Staging([](Machine &machine) {
        machine.otherSetup = platform::SetupLock::acquire();
        QVERIFY(machine.otherSetup.state() == platform::SetupLock::State::Held);
    }) << install + QStringList {"--all-versions"}
                                              << 7 << ""
                                              << "Another setup is running"
                                              << "outcome: exit code 7" << untouched;
    QTest::newRow("listing needs no lock") << Staging([](Machine &machine) {
        machine.otherSetup = platform::SetupLock::acquire();
        QVERIFY(machine.otherSetup.state() == platform::SetupLock::State::Held);
    }) << QStringList {"--list"} << 0 << "3ds Max 2021"
                                           << ""
                                           << "" << untouched;
    const QString precious = "{sandbox}/precious.txt";
    const Staging preciousFile = [](Machine &machine) {
        writeFile(machine.sandbox.path("precious.txt"), "precious");
    };
    const Check preciousKept = [untouched](Machine &machine) {
        untouched(machine);
        QCOMPARE(readFile(machine.sandbox.path("precious.txt")), QByteArray("precious"));
    };
    QTest::newRow("log through a link") << Staging([preciousFile](Machine &machine) {
        preciousFile(machine);
        linkOrSkip(machine, machine.sandbox.path("link.log"), machine.sandbox.path("precious.txt"));
    }) << install + QStringList {"--all-versions", "--log", "{sandbox}/link.log"}
                                        << 1 << ""
                                        << "it is a link, which is never followed"
                                        << "" << preciousKept;
    QTest::newRow("log through a dangling link")
        << Staging([](Machine &machine) {
               linkOrSkip(machine, machine.sandbox.path("link.log"),
                          machine.sandbox.path("made-through-link.txt"));
           })
        << install + QStringList {"--all-versions", "--log", "{sandbox}/link.log"} << 1 << ""
        << "it is a link, which is never followed"
        << "" << Check([untouched](Machine &machine) {
               untouched(machine);
               QVERIFY(!QFile::exists(machine.sandbox.path("made-through-link.txt")));
           });
    QTest::newRow("licence through a link") << Staging([preciousFile](Machine &machine) {
        preciousFile(machine);
        linkOrSkip(machine, machine.sandbox.path("brixelle-licence.txt"),
                   machine.sandbox.path("precious.txt"));
    }) << QStringList {"--install", "--all-versions", "--quiet", "--log", "{sandbox}/setup.log"}
                                            << 2 << ""
                                            << "Read it in the setup's window"
                                            << "" << preciousKept;
    QTest::newRow("log in a folder that does not exist")
        << nothing
        << install + QStringList {"--all-versions", "--log", "{sandbox}/no/such/folder/setup.log"}
        << 1 << ""
        << "No log: "
        << "" << untouched;
    QTest::newRow("log that is a folder")
        << nothing << install + QStringList {"--all-versions", "--log", "{sandbox}"} << 1 << ""
        << "No log: "
        << "" << untouched;
    // The setup's temporary directory is one of its own, where a folder takes the log's name:
    // this process keeps the usual log open.
    QTest::newRow("default log cannot be written") << Staging([](Machine &machine) {
        machine.temporaryDirectory = machine.sandbox.path("other-temp");
        QVERIFY(QDir().mkpath(machine.temporaryDirectory));
        const QString private_ = QString::fromStdU16String(platform::privateTemporaryDirectory(
            QDir::toNativeSeparators(machine.temporaryDirectory).toStdU16String()));
        QVERIFY(!private_.isEmpty());
        QVERIFY(QDir().mkpath(private_ + "/brixelle-setup.log"));
    }) << install + QStringList {"--all-versions"} << 0
                                                   << "Done: 2021"
                                                   << "Warning: no log is kept"
                                                   << "" << Check([](Machine &machine) {
                                                          QVERIFY(machine.installed("2019"));
                                                          QVERIFY(machine.installed("2021"));
                                                      });
    for (const char *option : {"--library", "--source", "--log"})
        QTest::newRow(qPrintable(QString("empty %1").arg(option)))
            << nothing << install + QStringList {"--all-versions", option, ""} << 1 << ""
            << QString("%1 needs a value that is not empty").arg(option) << "" << untouched;
    QTest::newRow("wrong command line asks for no window")
        << nothing << QStringList {"--install", "--list"} << 1 << ""
        << "exactly one of"
        << "" << untouched;
    // The user's hive in the registry stand-in cannot be read: a folder in its place.
    const Staging unreadableHive = [](Machine &machine) {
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
    const Check nothingClaimedRemoved = [](Machine &machine) {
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
    // The library's disk fills up while it is unpacked: the system's reason, and no file of the
    // library left part-written.
    const QString diskFull = QString::fromStdU16String(diskFullText());
    QTest::newRow("library on a disk that fills up")
        << Staging([](Machine &machine) { fillSmallDiskLeaving(machine, 8192); })
        << install + QStringList {"--versions", "2019", "--library", "{small disk}/Brixelle"} << 5
        << "" << diskFull << "outcome: exit code 5" << Check([](Machine &machine) {
               QVERIFY(machine.sandbox.logLines().filter("Unknown error").isEmpty());
               const QString library = smallDisk() + "/Brixelle";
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
        << Staging([](Machine &machine) {
               fillSmallDiskLeaving(machine, 8192);
               machine.temporaryDirectory = smallDisk() + "/temp";
               QVERIFY(QDir().mkpath(machine.temporaryDirectory));
           })
        << install + QStringList {"--versions", "2019"} << 5 << "" << diskFull << ""
        << Check([](Machine &machine) {
               QVERIFY(machine.recordedLibrary().isEmpty());
               QVERIFY(!machine.installed("2019"));
           });
    QTest::newRow("relative directory")
        << nothing << install + QStringList {"--versions", "2019", "--plugin-dir", "2019=rel/dir"}
        << 1 << ""
        << "The directory for 2019 must be a full path"
        << "outcome: exit code 1" << untouched;
    QTest::newRow("device-named library")
        << nothing << install + QStringList {"--library", "{sandbox}/NUL/lib"} << 1 << ""
        << "The directory for Library has a name that Windows reserves"
        << "outcome: exit code 1" << untouched;
    QTest::newRow("3ds Max running") << Staging([](Machine &machine) {
        const QString max = machine.sandbox.path("running/3dsmax.exe");
        QDir().mkpath(QFileInfo(max).absolutePath());
        QVERIFY(QFile::copy(BRIXELLE_FAKE_HOST, max));
        machine.runningHost.start(max, {"stay"});
        QTRY_VERIFY(QFile::exists(machine.sandbox.path("running/started")));
    }) << install + QStringList {"--all-versions"}
                                     << 3 << ""
                                     << "Please close all 3ds max versions"
                                     << "outcome: exit code 3" << untouched;
    QTest::newRow("no 3ds Max") << Staging([](Machine &machine) {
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
    QTest::newRow("one version not installed")
        << nothing << install + QStringList {"--versions", "2019,2017"} << 5 << "Done: 2019"
        << "2017: not among"
        << "outcome: exit code 5" << Check([](Machine &machine) {
               QVERIFY(machine.installed("2019"));
               QVERIFY(!QFile::exists(machine.module("2021")));
           });
    QTest::newRow("everything")
        << nothing << install + QStringList {"--all-versions"} << 0 << "Done: 2021"
        << ""
        << "outcome: exit code 0" << Check([](Machine &machine) {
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
        << Staging([](Machine &) {})
        << QStringList {"--install", "--accept-licence", "--all-versions"} << 0 << "Done: 2021"
        << ""
        << "outcome: exit code 0" << Check([](Machine &machine) {
               QVERIFY(machine.installed("2019"));
               QVERIFY(machine.installed("2021"));
           });
    QTest::newRow("a 404") << Staging([](Machine &machine) {
        QFile::remove(machine.server.homedir() + "/plugins/" + pluginlayout::moduleName("2021"));
    }) << install + QStringList {"--all-versions"}
                           << 5 << "Done: 2019"
                           << "2021: the download did not arrive whole"
                           << "outcome: exit code 5" << Check([](Machine &machine) {
                                  QVERIFY(machine.installed("2019"));
                                  QVERIFY(!QFile::exists(machine.module("2021")));
                                  QVERIFY(pluginrecord::pluginDirectory("2021").isEmpty());
                              });
    QTest::newRow("a bad signature")
        << Staging([](Machine &machine) {
               machine.server.publish("plugins/" + pluginlayout::moduleName("2021"),
                                      Machine::moduleBody("2021"), BRIXELLE_OTHER_SECRET_KEY);
           })
        << install + QStringList {"--all-versions"} << 5 << "Done: 2019"
        << "Brixelle_2021x64.dlt cannot be trusted: the file was signed by another key"
        << "outcome: exit code 5"
        << Check([](Machine &machine) { QVERIFY(!QFile::exists(machine.module("2021"))); });
    QTest::newRow("nothing to remove")
        << nothing << QStringList {"--uninstall", "--quiet"} << 4 << ""
        << "not installed for any 3ds Max version"
        << "outcome: exit code 4" << untouched;
    QTest::newRow("uninstall everything, unmarked library")
        << Staging([](Machine &machine) {
               QCOMPARE(
                   runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                       .exitCode,
                   0);
               QVERIFY(QFile::remove(machine.library() + "/" + libraryMarkerName()));
               writeFile(keptBody(), "kept for resuming");
           })
        << QStringList {"--uninstall", "--everything", "--quiet"} << 0 << "Please note: Library"
        << ""
        << "outcome: exit code 0" << Check([](Machine &machine) {
               QVERIFY(!QFile::exists(keptBody()));
               QVERIFY(!QFile::exists(machine.module("2019")));
               QVERIFY(!QFile::exists(machine.module("2021")));
               QVERIFY(!QFile::exists(machine.library() + "/base_bricks.db"));
               QVERIFY(QFile::exists(machine.library() + "/bx_lister.ms"));
               QVERIFY(QFile::exists(machine.library() + "/temp/scratch.tmp"));
               QVERIFY(readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                     pluginlayout::hostPathValue())
                           .isEmpty());
               const QStringList log = machine.sandbox.logLines();
               QVERIFY(
                   log.contains("removed: " + QDir::toNativeSeparators(machine.module("2019"))));
               QVERIFY(log.contains("registry key removed: HKEY_CURRENT_USER\\" + pluginKey()));
           });
    QTest::newRow("uninstall temp files") << Staging([](Machine &machine) {
        QCOMPARE(runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                     .exitCode,
                 0);
        writeFile(keptBody(), "kept for resuming");
        writeFile(keptBody().chopped(5) + ".meta", "\"e\"\n100\n");
    }) << QStringList {"--uninstall", "--temp-files", "--quiet"}
                                          << 0 << ""
                                          << ""
                                          << "outcome: exit code 0" << Check([](Machine &) {
                                                 QVERIFY(!QFile::exists(keptBody()));
                                                 QVERIFY(!QFile::exists(keptBody().chopped(5)
                                                                        + ".meta"));
                                             });
    QTest::newRow("uninstall, a read-only module")
        << Staging([](Machine &machine) {
               QCOMPARE(
                   runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                       .exitCode,
                   0);
               QVERIFY(QFile::setPermissions(machine.module("2019"), QFile::ReadOwner));
           })
        << QStringList {"--uninstall", "--quiet"} << 5 << "Done: 2021"
        << "2019: the module in"
        << "outcome: exit code 5" << Check([](Machine &machine) {
               const QStringList log = machine.sandbox.logLines();
               QVERIFY(log.contains("not removed: "
                                    + QDir::toNativeSeparators(machine.module("2019"))));
               QVERIFY(!log.filter(QRegularExpression("^failed: 2019: the module in .* could not "
                                                      "be removed$"))
                            .isEmpty());
               QCOMPARE(pluginrecord::pluginDirectory("2019"), machine.plugins("2019"));
               QVERIFY(!QFile::exists(machine.module("2021")));
           });
}

void CommandLineTest::rows()
{
    QFETCH(Staging, staging);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, log);
    QFETCH(Check, check);
    Machine machine;
    arguments.replaceInStrings("{sandbox}", machine.sandbox.root());
    arguments.replaceInStrings("{small disk}", smallDisk());
    staging(machine);
    if (!machine.skipReason.isEmpty())
        QSKIP(qPrintable(machine.skipReason));
    const Run run = runSetup(machine, arguments);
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

// The site of a real server, with everything the Machine's own server has.
void publishOn(WebSite &site, const Machine &machine)
{
    QDirIterator files(machine.server.homedir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(".minisig"))
            site.publish(path.mid(machine.server.homedir().size() + 1), readFile(path));
    }
}

void CommandLineTest::sourceOverTls_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("trusted") << "https" << 0 << "";
    QTest::newRow("untrusted") << "untrusted" << 5 << "the certificate of 127.0.0.1 is not trusted";
    QTest::newRow("expired") << "expired" << 5 << "the certificate of 127.0.0.1 has expired";
    QTest::newRow("for another host")
        << "elsewhere" << 5 << "the certificate of 127.0.0.1 is for another host";
}

// An https mirror given by --source: installed from when its certificate holds, and nothing
// installed from it when not.
void CommandLineTest::sourceOverTls()
{
    QFETCH(QString, server);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Machine machine;
    publishOn(site, machine);
    const Run run = runSetup(machine,
                             {"--install", "--accept-licence", "--quiet", "--all-versions",
                              "--source", site.address(server)});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(machine.installed("2019"), exitCode == 0);
    QCOMPARE(machine.installed("2021"), exitCode == 0);
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(machine.module("2019")));
        QVERIFY(machine.recordedLibrary().isEmpty());
    }
}

void CommandLineTest::throughAProxyThatAsks_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password"); // "right", "wrong" or none
    QTest::addColumn<bool>("proxyListens");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // a pattern of what follows "the proxy 127.0.0.1:PORT "
    QTest::newRow("the right password, https") << "https"
                                               << "right" << true << 0 << "";
    QTest::newRow("the right password, http") << "http"
                                              << "right" << true << 0 << "";
    // Through a tunnel Qt tells the proxy's refusal of a password either as a failure of the
    // proxy or as the proxy asking for one, by how its answer and its close arrive (under Wine
    // mostly the latter); the setup's own words around Qt's are the same either way.
    QTest::newRow("a wrong password")
        << "https"
        << "wrong" << true << 5
        << "did not let it through \\((Error communicating with HTTP proxy|Proxy requires "
           "authentication)\\); is the user name and password given for it right\\?";
    QTest::newRow("no password") << "http"
                                 << "" << true << 5 << "asks for a user name and password";
    QTest::newRow("no proxy listens")
        << "https"
        << "right" << false << 5 << "failed: Proxy connection refused";
}

// --proxy over whatever the system says, its user from --proxy-user and its password from the
// environment; a proxy's refusal named as the proxy's.
void CommandLineTest::throughAProxyThatAsks()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(bool, proxyListens);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Machine machine;
    publishOn(site, machine);
    QString proxy = site.proxy();
    QTcpServer closed;
    if (!proxyListens) {
        closed.listen(QHostAddress::LocalHost);
        proxy = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
    }
    QStringList arguments {"--install", "--accept-licence",   "--quiet", "--all-versions",
                           "--source",  site.address(server), "--proxy", proxy};
    if (!password.isEmpty()) {
        arguments << "--proxy-user" << site.proxyUser();
        machine.proxyPassword = password == "right" ? site.proxyPassword() : "not the password";
    }
    const Run run = runSetup(machine, arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QCOMPARE(machine.installed("2021"), exitCode == 0);
    if (exitCode != 0) {
        const QRegularExpression said(
            "the proxy " + QRegularExpression::escape(QUrl(proxy).authority()) + ' ' + err);
        QVERIFY2(said.match(run.err).hasMatch(), qPrintable(run.err));
        QVERIFY(!QFile::exists(machine.module("2019")));
        return;
    }
    // Through the proxy, not around it; and the password nowhere in the log.
    const QString asked = server == "https" ? "CONNECT " + QUrl(site.address(server)).authority()
                                            : "GET " + site.address(server);
    QVERIFY2(!site.proxyRequests().filter(asked).isEmpty(),
             qPrintable(site.proxyRequests().join('\n')));
    QVERIFY(!machine.sandbox.logLines().join('\n').contains(site.proxyPassword()));
}

void CommandLineTest::killedDownloadResumesAtTheNextRun_data()
{
    QTest::addColumn<bool>("changedOnTheServer");
    QTest::addColumn<bool>("keptDamaged"); // a byte of what arrived changed between the runs
    QTest::newRow("the same file: the rest of it") << false << false;
    QTest::newRow("a changed file: all of it again") << true << false;
    QTest::newRow("what arrived damaged: the rest, then all of it once more") << false << true;
}

// A run killed while the library arrives leaves what arrived for the next one, which asks only
// for the rest while the server still has that file, and for all of it once the file changed.
void CommandLineTest::killedDownloadResumesAtTheNextRun()
{
    QFETCH(bool, changedOnTheServer);
    QFETCH(bool, keptDamaged);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Machine machine;
    publishOn(site, machine);
    // The archive's size; 0 when it could not be made.
    const auto publishLibrary = [&](int megabytes, char seed) -> qint64 {
        QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
        QByteArray filler(megabytes << 20, 0);
        quint32 state = quint32(seed);
        for (char &byte : filler) // incompressible, so that the archive is as large
            byte = char((state = state * 1664525u + 1013904223u) >> 24);
        files.insert("base_filler.db", filler);
        const QString archive = machine.sandbox.path("library.zip");
        if (!SignedServer::writeArchive(archive, files))
            return 0;
        site.publish(pluginlayout::archiveName(), readFile(archive));
        return readFile(archive).size();
    };
    const qint64 size = publishLibrary(20, 'a');
    QVERIFY(size > 0);
    const QString source = site.address("http", "slow/");
    const QStringList install {"--install",      "--accept-licence", "--quiet",
                               "--all-versions", "--source",         source};
    const QString kept = PartialDownload::bodyPathFor(QUrl(source + pluginlayout::archiveName()));
    machine.killWhen = [&] { return QFileInfo(kept).size() >= size / 2; };
    QCOMPARE(runSetup(machine, install).exitCode, -1);
    QVERIFY(QFileInfo(kept).size() >= size / 2);
    QVERIFY(!machine.installed("2019"));

    if (keptDamaged) {
        QFile damaged(kept);
        QVERIFY(damaged.open(QIODevice::ReadWrite) && damaged.seek(1000));
        const char byte = damaged.peek(1).at(0);
        QVERIFY(damaged.write(QByteArray(1, char(byte ^ 0x5a))) == 1);
    }
    const qint64 changedSize = changedOnTheServer ? publishLibrary(16, 'b') : size;
    QVERIFY(changedSize > 0);
    machine.killWhen = nullptr;
    const Run run = runSetup(machine, install);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
    QVERIFY(!QFile::exists(kept));

    // The server's word: what each run asked for and what it sent of the library.
    const QStringList asked =
        site.transfers().filter("homedir/" + pluginlayout::archiveName() + " ");
    QCOMPARE(asked.size(), keptDamaged ? 3 : 2);
    const QRegularExpression line("^GET \\S+ (\\d+) range=(\\S+) sent=(\\d+)$");
    const QRegularExpressionMatch first = line.match(asked.at(0));
    const QRegularExpressionMatch second = line.match(asked.at(1));
    QVERIFY2(first.hasMatch() && second.hasMatch(), qPrintable(asked.join('\n')));
    QVERIFY2(second.captured(2).startsWith("bytes="), qPrintable(asked.join('\n')));
    const qint64 from = second.captured(2).mid(6).chopped(1).toLongLong();
    QVERIFY2(from >= size / 2, qPrintable(asked.join('\n')));
    if (changedOnTheServer) {
        QCOMPARE(second.captured(1), QString("200"));
        QCOMPARE(second.captured(3).toLongLong(), changedSize);
    } else if (keptDamaged) {
        // The whole file fails its check, and is fetched once more from the start.
        QCOMPARE(second.captured(1), QString("206"));
        const QRegularExpressionMatch third = line.match(asked.at(2));
        QVERIFY2(third.hasMatch(), qPrintable(asked.join('\n')));
        QCOMPARE(third.captured(1), QString("200"));
        QCOMPARE(third.captured(2), QString("-"));
        QCOMPARE(third.captured(3).toLongLong(), size);
    } else {
        QCOMPARE(second.captured(1), QString("206"));
        const qint64 sent = first.captured(3).toLongLong() + second.captured(3).toLongLong();
        QVERIFY2(sent <= size * 11 / 10, qPrintable(asked.join('\n')));
    }
}

void CommandLineTest::offlineLayoutInstallsWithoutTheServer()
{
    Machine machine;
    const QString layout = machine.sandbox.path("layout");
    const Run fetched = runSetup(machine, {"--download-to", layout, "--all-versions", "--quiet"});
    QVERIFY2(fetched.exitCode == 0, qPrintable(fetched.err));
    for (const QString &file :
         QStringList {"home.zip", "plugins/" + pluginlayout::moduleName("2021")}) {
        QCOMPARE(readFile(layout + "/" + file), readFile(machine.server.homedir() + "/" + file));
        QVERIFY(QFile::exists(layout + "/" + file + ".minisig"));
    }
    // Nothing is left to fetch from, and the recorded address leads nowhere.
    QVERIFY(QDir(machine.server.homedir()).removeRecursively());
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), "http://127.0.0.1:1/homedir/");

    const Run installed = runSetup(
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
    const Run tampered = runSetup(
        machine,
        {"--install", "--accept-licence", "--versions", "2021", "--source", layout, "--quiet"});
    QCOMPARE(tampered.exitCode, 5);
    QVERIFY(tampered.err.contains("2021: the download's signature was refused"));
    QCOMPARE(readFile(machine.module("2021")), Machine::moduleBody("2021"));
}

// One setup at a time: while the first one waits for a module, the second one ends at once.
void CommandLineTest::twoInstallsAtOnceOneWaitsItsTurn()
{
    Machine machine;
    machine.server.holdBack("plugins/" + pluginlayout::moduleName("2021"), 1500);
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    const QList<Run> runs = runSetups(machine, {install, install});
    QList<int> codes {runs.at(0).exitCode, runs.at(1).exitCode};
    std::sort(codes.begin(), codes.end());
    QCOMPARE(codes, (QList<int> {0, 7}));
    const Run &refused = runs.at(0).exitCode == 7 ? runs.at(0) : runs.at(1);
    QVERIFY(refused.err.contains("Another setup is running"));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
}

void CommandLineTest::libraryUnpacksWhileAModuleArrives()
{
    if (DownloadBatch().parallelLimit() < 2)
        QSKIP("one download at a time: the library cannot arrive while a module is held back");
    Machine machine;
    const QString held = "plugins/" + pluginlayout::moduleName("2021");
    machine.server.holdBack(held, 1500);
    const Run run =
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

void CommandLineTest::stopDuringUnpackingLeavesNothingHalfDone()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("a windowless Windows program is ended by Ctrl+C in its console, which this test "
              "cannot send it");
    Machine machine;
    QMap<QString, QByteArray> large = SignedServer::sampleLibrary();
    for (int i = 0; i < 3000; ++i)
        large.insert(QString("bricks/brick%1.bin").arg(i), QByteArray(20000, char('a' + i % 26)));
    machine.server.publishLibrary(large);
    const Run run =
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

void CommandLineTest::stopDuringTheDownloadsExitsSix()
{
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("a windowless Windows program is ended by Ctrl+C in its console, which this test "
              "cannot send it");
    Machine machine;
    machine.server.holdBack("plugins/" + pluginlayout::moduleName("2021"), 30000);
    const Run run =
        runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"},
                 "Downloading http");
    QCOMPARE(run.exitCode, 6);
    QVERIFY(machine.sandbox.logLines().contains("outcome: exit code 6"));
    QVERIFY(pluginrecord::pluginDirectory("2021").isEmpty());
    QVERIFY(!QFile::exists(machine.module("2021")));
}

void CommandLineTest::listTellsWhatIsThere_data()
{
    QTest::addColumn<QStringList>("before"); // the runs before the listing
    QTest::addColumn<QStringList>("recorded"); // the versions listed as installed
    QTest::addColumn<bool>("library");
    const QString install = "--install --accept-licence --versions 2021 --quiet";
    const QString removal = "--uninstall --everything --quiet";
    QTest::newRow("nothing installed") << QStringList() << QStringList() << false;
    QTest::newRow("2021 installed") << QStringList {install} << QStringList {"2021"} << true;
    QTest::newRow("installed, then removed")
        << QStringList {install, removal} << QStringList() << false;
}

// What inventory scripts read: every key of the JSON, and the plain text's lines.
void CommandLineTest::listTellsWhatIsThere()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, recorded);
    QFETCH(bool, library);
    Machine machine;
    for (const QString &command : before)
        QCOMPARE(runSetup(machine, command.split(' ')).exitCode, 0);

    const Run json = runSetup(machine, {"--list", "--json"});
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.err.isEmpty());
    QJsonParseError error;
    const QJsonObject listed = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    QCOMPARE(QStringList(listed.keys()), (QStringList {"allUsers", "library", "versions"}));
    QCOMPARE(listed.value("allUsers"), QJsonValue());
    QCOMPARE(listed.value("library"),
             library ? QJsonValue(machine.library()) : QJsonValue()); // as recorded
    const QJsonArray versions = listed.value("versions").toArray();
    QCOMPARE(versions.size(), 2);
    for (int i = 0; i < versions.size(); ++i) {
        const QString label = i == 0 ? "2019" : "2021";
        const QJsonObject version = versions.at(i).toObject();
        const bool installed = recorded.contains(label);
        // As the registry records it.
        const QString plugins = machine.plugins(label);
        QCOMPARE(version,
                 (QJsonObject {
                     {"version", label},
                     {"directory", QDir::toNativeSeparators(machine.hosts.value(label))},
                     {"pluginDirectory", installed ? QJsonValue(plugins) : QJsonValue()},
                     {"modulePresent", installed},
                 }));
    }

    Run text = runSetup(machine, {"--list"});
    QCOMPARE(text.exitCode, 0);
    text.out.remove('\r'); // Windows' text mode
    QVERIFY(text.out.contains(
        QString("3ds Max 2021: %1\n").arg(QDir::toNativeSeparators(machine.hosts.value("2021")))));
    QVERIFY(text.out.contains(
        recorded.contains("2021")
            ? QString("  plug-in: recorded in %1, module present").arg(machine.plugins("2021"))
            : QString("  plug-in: not installed")));
    QVERIFY(text.out.contains(library ? "Library: " + machine.library()
                                      : QString("Library: none recorded")));
}

void CommandLineTest::killedRunIsFinishedByTheNext_data()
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
        {"reinstall",
         {"unpacked: |1", "unpacked: |5", "written: |1", "written: |6", "written: |12",
          "registry value written|1", "registry value written|3"}},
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
void CommandLineTest::killedRunIsFinishedByTheNext()
{
    QFETCH(QString, run);
    QFETCH(QString, exitAfter);
    if (QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows)
        QSKIP("the kill points are proven on the Linux backend");
    Machine machine;
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    const QStringList removal {"--uninstall", "--everything", "--quiet"};
    if (run == "reinstall" || run == "uninstall")
        QCOMPARE(runSetup(machine, install).exitCode, 0);
    const QStringList command = run == "uninstall" ? removal : install;
    const bool endsRemoved = run == "uninstall" || run == "install, then removal";

    machine.exitAfter = exitAfter;
    const Run killed = runSetup(machine, command);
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

    const Run again = runSetup(machine, endsRemoved ? removal : install);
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

namespace {

QString entryText(const QString &name)
{
    platform::RegistryValue value;
    if (!platform::queryRegistryValue(platform::RegistryRoot::LocalMachine,
                                      appsentry::uninstallKey().toStdU16String(),
                                      name.toStdU16String(), value)
        || value.type != platform::RegSz || value.data.size() < 2)
        return QStringLiteral("<not a string>");
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(value.data.data()),
                              int(value.data.size() / 2) - 1);
}

qint64 entryNumber(const QString &name)
{
    platform::RegistryValue value;
    if (!platform::queryRegistryValue(platform::RegistryRoot::LocalMachine,
                                      appsentry::uninstallKey().toStdU16String(),
                                      name.toStdU16String(), value)
        || value.type != platform::RegDword || value.data.size() != 4)
        return -1;
    return qint64(value.data[0]) | qint64(value.data[1]) << 8 | qint64(value.data[2]) << 16
        | qint64(value.data[3]) << 24;
}

qint64 bytesOfFiles(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return bytes;
}

} // namespace

void CommandLineTest::appsAndFeaturesFollowWhatIsInstalled_data()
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
void CommandLineTest::appsAndFeaturesFollowWhatIsInstalled()
{
    QFETCH(QStringList, runs);
    QFETCH(QStringList, recorded);
    Machine machine;
    for (const QString &command : runs) {
        machine.program = QStringLiteral(BRIXELLE_SETUP_PROGRAM);
        QStringList arguments = command.split(' ');
        if (command == "QuietUninstallString") {
            arguments = QProcess::splitCommand(entryText(command));
            QVERIFY2(!arguments.isEmpty(), "no quiet uninstall string");
            machine.program = arguments.takeFirst();
        }
        const Run run = runSetup(machine, arguments);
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
    QCOMPARE(entryText("ModifyPath"), copy + " --open install");
    QCOMPARE(entryNumber("NoRepair"), 1);
    qint64 bytes = bytesOfFiles(machine.library());
    for (const QString &label : recorded) {
        bytes += QFileInfo(machine.module(label)).size();
        bytes += bytesOfFiles(machine.hosts.value(label) + "/MacroScripts")
            + bytesOfFiles(machine.hosts.value(label) + "/scripts")
            + bytesOfFiles(machine.hosts.value(label) + "/UI_ln");
    }
    QCOMPARE(entryNumber("EstimatedSize"), (bytes + 1023) / 1024);
}

namespace {

QString machineText(const QString &key, const QString &name)
{
    return readRegString(platform::RegistryRoot::LocalMachine, key, name);
}

// A user's own value, read from their registry.
QString userText(const QString &user, const QString &key, const QString &name)
{
    const QByteArray saved = qgetenv("BRIXELLE_REGISTRY_USER");
    qputenv("BRIXELLE_REGISTRY_USER", user.toUtf8());
    const QString text = readRegString(platform::RegistryRoot::CurrentUser, key, name);
    qputenv("BRIXELLE_REGISTRY_USER", saved);
    return text;
}

} // namespace

// A deployment as the system account installs the files once, records the values for the
// machine, and each user gets them from the Active Setup stub at logon; its removal takes the
// files, the record and the stub.
void CommandLineTest::installationForAllUsersReachesEachAtLogon()
{
    Machine machine;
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

    const Run withoutLibrary = runSetup(machine, install);
    QCOMPARE(withoutLibrary.exitCode, 1);
    QVERIFY2(withoutLibrary.err.contains("needs --library"), qPrintable(withoutLibrary.err));
    install << "--library" << shared;
    for (int round = 1; round <= 2; ++round) {
        const Run run = runSetup(machine, install);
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
        const Run run = runSetup(machine, arguments);
        QVERIFY2(run.exitCode == 0 && run.out.isEmpty(), qPrintable(run.out + run.err));
        for (const QString &label : {QString("2019"), QString("2021")})
            QCOMPARE(userText(user, pluginVersionKey(label), pluginlayout::installDirValue()),
                     machine.plugins(label));
        QCOMPARE(userText(user, pluginKey(), pluginlayout::libraryDirValue()), sharedAsRecorded);
    }
    machine.program = QStringLiteral(BRIXELLE_SETUP_PROGRAM);
    const Run listed = runSetup(machine, {"--list"});
    QVERIFY2(listed.out.contains("For all users: 2019, 2021; library " + sharedAsRecorded),
             qPrintable(listed.out));

    // Removed the way deployment tools do: the entry's quiet uninstall string, as the system.
    machine.user = usersStaged ? "SYSTEM" : QString();
    QStringList removal = QProcess::splitCommand(entryText("QuietUninstallString"));
    machine.program = removal.takeFirst();
    const Run removed = runSetup(machine, removal);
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
void CommandLineTest::makersFolderAndKeyStayWhileTheyHoldAnythingElse()
{
    Machine machine;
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

    const Run removed = runSetup(machine, {"--uninstall", "--all-users", "--quiet"});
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
void CommandLineTest::elevationByAnotherAccountIsToldBeforeAnythingIsWritten()
{
    if (platform::backslashIsSeparator())
        QSKIP("Windows gives a process its account and logon session, and Wine cannot elevate as "
              "another account: the Linux backend stages both");
    Machine machine;
    machine.user = "admin";
    machine.sessionUser = "ann";
    const QString installDir = pluginlayout::installDirValue();
    const QStringList install {"--install", "--accept-licence", "--all-versions", "--quiet"};
    for (const QStringList &arguments : {install, QStringList {"--uninstall", "--quiet"}}) {
        const Run refused = runSetup(machine, arguments);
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
    const Run forAll =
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

// As a user whose limit on processes is reached (prlimit --nproc, a container's pids limit), no
// thread can be started: the installation and the removal do their work on the program's own
// thread instead, and end as they would otherwise. Linux alone: Windows has no such limit.
void CommandLineTest::installationAndRemovalWithoutThreads()
{
    if (const QString why = processlimit::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    Machine machine;
    const QString offline = machine.sandbox.path("offline");
    const Run fetched = runSetup(machine,
                                 {"--download-to", offline, "--all-versions", "--source",
                                  machine.server.baseAddress(), "--quiet"});
    QVERIFY2(fetched.exitCode == 0, qPrintable(fetched.out + fetched.err));
    const QString program = machine.sandbox.path("brixelle-setup");
    QVERIFY(QFile::copy(QStringLiteral(BRIXELLE_SETUP_PROGRAM), program));
    QVERIFY(processlimit::giveToNobody(machine.sandbox.root()));
    machine.program = processlimit::launcher();
    const QStringList asNobody = processlimit::asNobody(1, program);

    const Run installed = runSetup(machine,
                                   QStringList(asNobody) << "--install"
                                                         << "--accept-licence"
                                                         << "--all-versions"
                                                         << "--source" << offline << "--quiet");
    if (!installed.err.contains("Thread creation error"))
        QSKIP(qPrintable("the limit took no effect here: " + installed.err));
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.out + installed.err));
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY2(machine.installed(label), qPrintable(label));
    const Run removed = runSetup(machine,
                                 QStringList(asNobody) << "--uninstall"
                                                       << "--everything"
                                                       << "--quiet");
    QVERIFY2(removed.exitCode == 0, qPrintable(removed.out + removed.err));
    for (const QString &label : {QString("2019"), QString("2021")})
        QVERIFY(!QFileInfo::exists(machine.module(label)));
    QVERIFY(!QFileInfo::exists(machine.library()));
}

void CommandLineTest::downloadsUnderAProcessLimit_data()
{
    QTest::addColumn<int>("processes");
    for (int processes = 1; processes <= 6; ++processes)
        QTest::addRow("--nproc=%d", processes) << processes;
}

// Downloads under a limit on processes, at every limit from none to spare to a few: each run
// ends well before the runs' time-out, with the files installed or with the thread shortage
// said, never with a stall blamed on a server that was never asked. Linux alone, as above.
void CommandLineTest::downloadsUnderAProcessLimit()
{
    QFETCH(int, processes);
    if (const QString why = processlimit::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    Machine machine;
    const QString program = machine.sandbox.path("brixelle-setup");
    QVERIFY(QFile::copy(QStringLiteral(BRIXELLE_SETUP_PROGRAM), program));
    QVERIFY(processlimit::giveToNobody(machine.sandbox.root()));
    machine.program = processlimit::launcher();
    QElapsedTimer took;
    took.start();
    const Run run =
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

// A user who reads German or Japanese, by the system's settings and by --language, gets the
// same output and log as anyone else: scripts and administrators read them.
void CommandLineTest::outputAndLogAreTheSameInEveryLanguage()
{
    const QList<QStringList> commands {
        {"--install", "--accept-licence", "--all-versions", "--quiet"},
        {"--install", "--accept-licence", "--plugin-dir", "2030=C:\\nowhere", "--quiet"},
        {"--uninstall", "--all-versions"}, // with its window of progress
        {"--list"}};
    QStringList english;
    for (const QString &language : {QString(), QString("de_DE"), QString("ja_JP")}) {
        Machine machine;
        if (!language.isEmpty()) {
            for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
                machine.environment.insert(name, language + ".UTF-8");
        }
        QStringList said;
        for (QStringList arguments : commands) {
            if (!language.isEmpty())
                arguments = QStringList {"--language", language.left(2)} + arguments;
            const Run run = runSetup(machine, arguments);
            // Downloads at once end in any order, and so are told: the lines are compared, each
            // byte of them, not their order.
            QStringList out = run.out.split('\n');
            QStringList err = run.err.split('\n');
            out.sort();
            err.sort();
            said += QStringList {QString::number(run.exitCode)} + out + err;
        }
        QStringList log = machine.sandbox.logLines();
        log.sort();
        said += log;
        for (QString &line : said) {
            line.replace(QRegularExpression("brixelle-run-\\d+-[0-9a-f]+"), "RUN");
            line.replace(machine.sandbox.root(), "SANDBOX");
            line.replace(QDir::toNativeSeparators(machine.sandbox.root()), "SANDBOX");
            line.replace(QRegularExpression(":\\d+/"), ":PORT/");
            line.replace(QRegularExpression("\\d+\\.\\d+ s\\b"), "T s");
        }
        if (language.isEmpty()) {
            english = said;
            QVERIFY2(english.contains("Done: 2019") && english.contains("0"),
                     qPrintable(english.join('\n')));
            continue;
        }
        for (int i = 0; i < qMin(said.size(), english.size()); ++i)
            QCOMPARE(said[i], english[i]);
        QCOMPARE(said.size(), english.size());
    }
}

QTEST_MAIN(CommandLineTest)
#include "commandline_deployment_test.moc"
