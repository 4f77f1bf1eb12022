#include "unattendedsetup.h"

#include "common/licencetext.h"
#include "common/localpath.h"
#include "common/setuplog.h"
#include "deploy/appsentry.h"
#include "deploy/machinerecord.h"
#include "download/downloadbatch.h"
#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "install/downloadverifier.h"
#include "install/installdefaults.h"
#include "install/installworker.h"
#include "platform/account.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/setuplock.h"
#include "uninstall/uninstallworker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <memory>

using namespace pluginlayout;

namespace {

bool stopRequested()
{
    return platform::stopRequested();
}

// The licence as a file that can be read before it is accepted: beside the log, and never
// written through a link planted in its place.
QString licenceFile()
{
    QFile resource(QStringLiteral(":/rc/text/agreement_en.txt"));
    if (!resource.open(QIODevice::ReadOnly))
        return QString();
    const QString path = QDir::toNativeSeparators(QFileInfo(setuplog::path()).absolutePath()
                                                  + QStringLiteral("/brixelle-licence.txt"));
    std::u16string why;
    platform::File file =
        platform::File::openOwnFile(path.toStdU16String(), platform::File::WriteMode::Replace, why);
    const QByteArray text = decodeLicenceText(resource.readAll()).toUtf8();
    if (!file.isOpen() || !file.write(text.constData(), static_cast<std::size_t>(text.size())))
        return QString();
    return path;
}

// Where the download server keeps each file: the folder of --download-to has the same layout.
QStringList serverPaths(const QStringList &versions, bool withLibrary)
{
    QStringList paths;
    for (const QString &label : versions)
        paths.append(modulePathOnServer(label));
    if (withLibrary)
        paths.append(archiveName());
    return paths;
}

// A file with the signature beside it, replacing what was there; whether both arrived.
bool copyWithSignature(const QString &from, const QString &to)
{
    bool copied = true;
    for (const auto &pair :
         {qMakePair(from, to), qMakePair(signaturePath(from), signaturePath(to))}) {
        QFile::remove(pair.second);
        copied = copied && QFile::copy(pair.first, pair.second);
    }
    return copied;
}

bool isAddress(const QString &source)
{
    const QString scheme = QUrl(source).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

UnattendedSetup::UnattendedSetup(const CommandLine &line)
    : line(line)
{
}

void UnattendedSetup::say(const QString &text)
{
    setuplog::write(text);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    if (lineView)
        lineView(text, false);
}

void UnattendedSetup::complain(const QString &text)
{
    setuplog::write(QStringLiteral("error: ") + text);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    if (lineView)
        lineView(text, true);
}

int UnattendedSetup::run()
{
    if (!line.error.isEmpty()) {
        std::fputs(qPrintable(line.error + QStringLiteral("\n\n") + CommandLine::usage()), stderr);
        return WrongCommandLine;
    }
    if (line.action == CommandLine::Action::Help) {
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return Done;
    }
    if (line.action == CommandLine::Action::Version) {
        std::fputs(
            qPrintable(QStringLiteral("Brixelle setup %1\n").arg(QStringLiteral(BRIXELLE_VERSION))),
            stdout);
        return Done;
    }
    findHosts(hosts);
    if (line.action == CommandLine::Action::List
        || line.action == CommandLine::Action::UserValues) {
        if (const QString problem = registryProblem(); !problem.isEmpty()) {
            std::fputs(qPrintable(problem + QLatin1Char('\n')), stderr);
            return SomethingFailed;
        }
        if (line.action == CommandLine::Action::List)
            return list();
        // Run by Windows at a user's logon: nothing to say, and nothing recorded is no fault.
        machinerecord::applyToCurrentUser();
        return Done;
    }

    // A log asked for by name that cannot be written fails the run before anything is done, as
    // nobody would learn what was; the default log only warns.
    if (!line.logFile.isEmpty())
        setuplog::useFile(QDir::current().absoluteFilePath(line.logFile));
    if (!setuplog::open()) {
        if (!line.logFile.isEmpty()) {
            complain(QStringLiteral("No log: %1").arg(setuplog::failure()));
            return WrongCommandLine;
        }
        complain(QStringLiteral("Warning: no log is kept: %1").arg(setuplog::failure()));
    }
    logRunStart(hosts);
    // Held until the process ends: two setups at once would copy from a library that the
    // other one is unpacking.
    const platform::SetupLock lock = platform::SetupLock::acquire();
    if (lock.state() != platform::SetupLock::State::Held) {
        const bool busy = lock.state() == platform::SetupLock::State::Busy;
        complain(
            busy ? QStringLiteral("Another setup is running. Run this one again when it has "
                                  "finished.")
                 : QStringLiteral("This setup cannot make sure that no other one is running: %1")
                       .arg(QString::fromStdU16String(lock.failure())));
        const int code = busy ? AnotherSetupRunning : SomethingFailed;
        setuplog::write(QStringLiteral("outcome: exit code %1").arg(code));
        return code;
    }
    platform::catchStopRequests();
    if (const QString problem = registryProblem(); !problem.isEmpty()) {
        complain(problem);
        setuplog::write(QStringLiteral("outcome: exit code %1").arg(SomethingFailed));
        return SomethingFailed;
    }

    int code = Done;
    switch (line.action) {
    case CommandLine::Action::Install:
        code = install();
        break;
    case CommandLine::Action::Uninstall:
        code = uninstall();
        break;
    default:
        code = downloadTo();
        break;
    }
    setuplog::write(QStringLiteral("outcome: exit code %1").arg(code));
    if (code == SomethingFailed)
        std::fputs(qPrintable(QStringLiteral("The log is in %1\n")
                                  .arg(QDir::toNativeSeparators(setuplog::path()))),
                   stderr);
    return code;
}

QStringList UnattendedSetup::recordedVersions() const
{
    QStringList recorded;
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host) {
        if (!installdefaults::recordedPluginDirectory(host.key()).isEmpty())
            recorded.append(host.key());
    }
    return recorded;
}

QStringList UnattendedSetup::chosenVersions(const QStringList &available,
                                            const QStringList &defaults)
{
    if (line.allVersions)
        return available;
    if (line.versions.isEmpty())
        return defaults;
    QStringList chosen;
    for (const QString &label : line.versions) {
        if (available.contains(label)) {
            if (!chosen.contains(label))
                chosen.append(label);
        } else {
            missingVersions.append(label);
            complain(QStringLiteral("%1: not among the versions here (%2)")
                         .arg(label,
                              available.isEmpty() ? QStringLiteral("none")
                                                  : available.join(QStringLiteral(", "))));
        }
    }
    return chosen;
}

int UnattendedSetup::install()
{
    if (!line.acceptLicence) {
        const QString licence = licenceFile();
        complain(QStringLiteral("The licence must be accepted first. Read it in %1, then run "
                                "again with --accept-licence.")
                     .arg(licence.isEmpty() ? QStringLiteral("the setup's window") : licence));
        return LicenceNotAccepted;
    }
    if (hosts.isEmpty()) {
        complain(QStringLiteral("No 3ds Max was found on this computer."));
        return NothingToDo;
    }
    if (forAllUsers() && line.library.isEmpty() && !line.noLibrary) {
        complain(QStringLiteral("An installation for all users needs --library with a folder that "
                                "all of them can read: the default one is in a user's profile."));
        return WrongCommandLine;
    }
    const QStringList recorded = recordedVersions();
    const QStringList versions = chosenVersions(hosts.keys(), recorded);
    if (!line.versions.isEmpty() && versions.isEmpty())
        return NothingToDo;
    for (const QString &label : line.pluginDirs.keys()) {
        if (!versions.contains(label)) {
            complain(
                QStringLiteral("--plugin-dir names %1, which is not being installed").arg(label));
            return WrongCommandLine;
        }
    }

    InstallSelection selection;
    const auto choose = [this, &selection](const QString &label, const QString &directory,
                                           bool chosen) {
        const QString problem = installdefaults::directoryProblem(label, directory);
        if (!problem.isEmpty()) {
            complain(problem);
            return false;
        }
        selection[label] = qMakePair(chosen, QDir(localPath(directory.trimmed())));
        return true;
    };
    for (const QString &label : versions) {
        const QString directory = line.pluginDirs.value(
            label, installdefaults::pluginDirectory(label, hosts.value(label)));
        if (!choose(label, directory, true))
            return WrongCommandLine;
    }
    const bool withLibrary = !line.noLibrary;
    if (!choose(libraryLabel(),
                line.library.isEmpty() ? installdefaults::libraryDirectory() : line.library,
                withLibrary))
        return WrongCommandLine;
    if (versions.isEmpty() && !withLibrary) {
        complain(QStringLiteral("Nothing to install: no version is chosen and the library is "
                                "left out."));
        return NothingToDo;
    }
    if (platform::isProcessRunning(u"3dsmax.exe")) {
        complain(QStringLiteral("Please close all 3ds max versions, before the installation"));
        return HostRunning;
    }

    InstallWorker worker(selection, hosts);
    // Lines of the library's thread are told on this one, in their order.
    const ProgressReport tell = [this](const QString &text) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            say(text);
        else
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this, text] { say(text); }, Qt::QueuedConnection);
    };
    // The library unpacks as soon as it has arrived, while the modules still do.
    std::unique_ptr<QThread> libraryRun;
    const auto installLibrary = [&] {
        say(QStringLiteral("Installing"));
        libraryRun.reset(QThread::create([&] { worker.installLibrary(tell, stopRequested); }));
        libraryRun->start();
    };
    const bool fetched = fetch(versions, withLibrary, installLibrary);
    if (libraryRun) {
        QEventLoop loop;
        QObject::connect(libraryRun.get(), &QThread::finished, &loop, &QEventLoop::quit);
        if (!libraryRun->isFinished())
            loop.exec();
        libraryRun->wait();
        QCoreApplication::sendPostedEvents(); // its last lines
    }
    if (!fetched) // stopped; what the library's run did is told
        return libraryRun ? outcome(worker.outcome()) : Stopped;
    if (!libraryRun) {
        say(QStringLiteral("Installing"));
        worker.installLibrary(tell, stopRequested);
    }
    return outcome(worker.installVersions(cancelledDownloads));
}

int UnattendedSetup::uninstall()
{
    // What was installed for all users is removed as this user's own.
    if (forAllUsers())
        machinerecord::applyToCurrentUser();
    const QStringList recorded = recordedVersions();
    const QStringList versions = chosenVersions(recorded, recorded);
    const bool libraryOptions =
        line.everything || line.brixelleLibraries || line.userLibraries || line.tempFiles;
    if (versions.isEmpty() && !libraryOptions) {
        if (line.versions.isEmpty())
            complain(QStringLiteral("The plug-in is not installed for any 3ds Max version."));
        return NothingToDo;
    }
    if (platform::isProcessRunning(u"3dsmax.exe")) {
        complain(QStringLiteral("Please close all 3ds max versions, before the installation"));
        return HostRunning;
    }
    UninstallChoice choice;
    for (const QString &label : recorded)
        choice.versions.append(
            {label, versions.contains(label), installdefaults::recordedPluginDirectory(label)});
    choice.uninstallAll = line.everything;
    choice.pluginLibraries = line.brixelleLibraries;
    choice.userLibraries = line.userLibraries;
    choice.tempFiles = line.tempFiles;
    say(QStringLiteral("Removing"));
    const SetupReport report = UninstallWorker(hosts).run(
        choice, [this](const QString &text) { say(text); }, stopRequested);
    return outcome(report);
}

int UnattendedSetup::downloadTo()
{
    const QString problem =
        installdefaults::directoryProblem(QStringLiteral("--download-to"), line.downloadTo);
    if (!problem.isEmpty()) {
        complain(problem);
        return WrongCommandLine;
    }
    // An offline layout is often made where no 3ds Max is installed: any version may be named.
    const QStringList versions =
        line.versions.isEmpty() ? QStringList(hosts.keys()) : line.versions;
    const bool withLibrary = !line.noLibrary;
    if (versions.isEmpty() && !withLibrary) {
        complain(QStringLiteral("Nothing to download: no version is named or found, and the "
                                "library is left out."));
        return NothingToDo;
    }
    if (!fetch(versions, withLibrary))
        return Stopped;

    const QDir target(localPath(line.downloadTo.trimmed()));
    int failed = 0;
    for (const QString &serverPath : serverPaths(versions, withLibrary)) {
        const QString name = QFileInfo(serverPath).fileName();
        const QString from = downloadedFilePath(name);
        if (from.isEmpty() || checkDownload(from, name) != DownloadCheck::Authentic) {
            complain(QStringLiteral("%1: not downloaded whole and verified").arg(name));
            ++failed;
            continue;
        }
        const QString to = target.filePath(serverPath);
        QDir().mkpath(QFileInfo(to).absolutePath());
        const bool copied = copyWithSignature(from, to);
        if (copied) {
            say(QStringLiteral("Saved %1").arg(QDir::toNativeSeparators(to)));
        } else {
            complain(QStringLiteral("%1 could not be saved in %2")
                         .arg(name, QDir::toNativeSeparators(target.absolutePath())));
            ++failed;
        }
    }
    return failed > 0 ? SomethingFailed : Done;
}

bool UnattendedSetup::fetch(const QStringList &versions, bool withLibrary,
                            const std::function<void()> &libraryArrived)
{
    const QStringList paths = serverPaths(versions, withLibrary);
    if (!line.source.isEmpty() && !isAddress(line.source))
        return copyFromFolder(line.source, paths);

    QString base = line.source.isEmpty() ? installdefaults::downloadBaseAddress() : line.source;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    DownloadBatch batch;
    QEventLoop loop;
    QObject::connect(&batch, &DownloadBatch::taskStarted, &loop, [this](DownloadTask *task) {
        say(QStringLiteral("Downloading %1").arg(task->url().toDisplayString()));
    });
    QObject::connect(&batch, &DownloadBatch::saved, &loop,
                     [this, &libraryArrived](const QString &path) {
                         const QString name = QFileInfo(path).fileName();
                         say(QStringLiteral("Downloaded and verified %1").arg(name));
                         if (name == archiveName() && libraryArrived)
                             libraryArrived();
                     });
    QObject::connect(&batch, &DownloadBatch::taskFailed, &loop,
                     [this](DownloadTask *, const QString &message) {
                         if (!message.isEmpty())
                             complain(message);
                     });
    QObject::connect(&batch, &DownloadBatch::finished, &loop, &QEventLoop::quit);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &batch, [&batch] {
        if (stopRequested())
            batch.cancelAll();
    });
    stopWatch.start(100);
    for (const QString &serverPath : paths)
        batch.request(QUrl(base + serverPath));
    if (batch.isDownloading())
        loop.exec();
    cancelledDownloads = batch.cancelledFiles();
    return !stopRequested();
}

bool UnattendedSetup::copyFromFolder(const QString &folder, const QStringList &paths)
{
    const QDir source(localPath(folder.trimmed()));
    for (const QString &serverPath : paths) {
        const QString name = QFileInfo(serverPath).fileName();
        const QString to = downloadedFilePath(name);
        if (to.isEmpty()) {
            complain(QStringLiteral("There is no safe place to save %1.").arg(name));
            continue;
        }
        const QString from = source.filePath(serverPath);
        const bool copied = copyWithSignature(from, to);
        if (copied)
            say(QStringLiteral("Taken %1 from %2, %3")
                    .arg(name, QDir::toNativeSeparators(source.absolutePath()),
                         checkDownload(to, name) == DownloadCheck::Authentic
                             ? QStringLiteral("signature verified")
                             : QStringLiteral("signature refused")));
        else
            complain(QStringLiteral("%1 or its signature is not in %2")
                         .arg(serverPath, QDir::toNativeSeparators(source.absolutePath())));
    }
    return !stopRequested();
}

bool UnattendedSetup::forAllUsers() const
{
    return line.allUsers || platform::runsAsLocalSystem();
}

int UnattendedSetup::outcome(SetupReport report)
{
    if (forAllUsers()) {
        if (recordedVersions().isEmpty())
            machinerecord::remove(report);
        else
            machinerecord::record(hosts, report);
    }
    appsentry::update(hosts, report);
    for (const QString &done : report.done)
        say(QStringLiteral("Done: %1").arg(done));
    for (const QString &failure : report.failures)
        complain(failure);
    for (const QString &note : report.notes)
        say(QStringLiteral("Please note: %1").arg(note));
    if (report.interrupted || stopRequested())
        return Stopped;
    if (report.failed() || !missingVersions.isEmpty())
        return SomethingFailed;
    return Done;
}

int UnattendedSetup::list()
{
    const QString library =
        readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), libraryDirValue());
    QJsonArray versions;
    QStringList lines;
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host) {
        const QString label = host.key();
        const QString pluginDir = installdefaults::recordedPluginDirectory(label);
        const bool modulePresent = !pluginDir.isEmpty()
            && QFileInfo::exists(localPath(pluginDir + QLatin1Char('\\') + moduleName(label)));
        const QString directory = QDir::toNativeSeparators(host.value().absolutePath());
        versions.append(QJsonObject {
            {QStringLiteral("version"), label},
            {QStringLiteral("directory"), directory},
            {QStringLiteral("pluginDirectory"),
             pluginDir.isEmpty() ? QJsonValue() : QJsonValue(pluginDir)},
            {QStringLiteral("modulePresent"), modulePresent},
        });
        lines.append(QStringLiteral("3ds Max %1: %2").arg(label, directory));
        lines.append(pluginDir.isEmpty() ? QStringLiteral("  plug-in: not installed")
                                         : QStringLiteral("  plug-in: recorded in %1, module %2")
                                               .arg(pluginDir,
                                                    modulePresent ? QStringLiteral("present")
                                                                  : QStringLiteral("missing")));
    }
    if (hosts.isEmpty())
        lines.append(QStringLiteral("No 3ds Max was found."));
    lines.append(QStringLiteral("Library: %1")
                     .arg(library.isEmpty() ? QStringLiteral("none recorded") : library));
    // What a deployment recorded for every user, which reaches each of them at logon.
    QJsonValue allUsers;
    if (machinerecord::exists()) {
        const QStringList forAll = machinerecord::versions(hosts);
        const QString forAllLibrary = machinerecord::library();
        allUsers = QJsonObject {
            {QStringLiteral("versions"), QJsonArray::fromStringList(forAll)},
            {QStringLiteral("library"),
             forAllLibrary.isEmpty() ? QJsonValue() : QJsonValue(forAllLibrary)},
        };
        lines.append(QStringLiteral("For all users: %1; library %2")
                         .arg(forAll.isEmpty() ? QStringLiteral("no version")
                                               : forAll.join(QStringLiteral(", ")),
                              forAllLibrary.isEmpty() ? QStringLiteral("none") : forAllLibrary));
    } else {
        lines.append(QStringLiteral("For all users: nothing recorded"));
    }
    const QString text = line.json
        ? QString::fromUtf8(
            QJsonDocument(QJsonObject {{QStringLiteral("versions"), versions},
                                       {QStringLiteral("library"),
                                        library.isEmpty() ? QJsonValue() : QJsonValue(library)},
                                       {QStringLiteral("allUsers"), allUsers}})
                .toJson(QJsonDocument::Indented))
        : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stdout);
    return Done;
}
