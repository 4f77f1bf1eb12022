#include "installrun.h"

#include "common/licencetext.h"
#include "common/localpath.h"
#include "common/setuplog.h"
#include "exitcode.h"
#include "hosts/pluginlayout.h"
#include "install/installdefaults.h"
#include "install/installpipeline.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "sourcefetch.h"

#include <QDir>
#include <QFileInfo>

using namespace pluginlayout;

namespace {

// The licence as a file that can be read before it is accepted: beside the log, and never
// written through a link planted in its place.
QString licenceFile()
{
    const QByteArray licence = englishLicence();
    if (licence.isEmpty())
        return QString();
    const QString path = QDir::toNativeSeparators(QFileInfo(setuplog::path()).absolutePath()
                                                  + QStringLiteral("/brixelle-licence.txt"));
    std::u16string why;
    platform::File file =
        platform::File::openOwnFile(path.toStdU16String(), platform::File::WriteMode::Replace, why);
    const QByteArray text = decodeLicenceText(licence).toUtf8();
    if (!file.isOpen() || !file.write(text.constData(), static_cast<std::size_t>(text.size())))
        return QString();
    return path;
}

} // namespace

int InstallRun::run()
{
    if (!line.acceptLicence) {
        const QString licence = licenceFile();
        console.complain(
            QStringLiteral("The licence must be accepted first. Read it in %1, then run "
                           "again with --accept-licence.")
                .arg(licence.isEmpty() ? QStringLiteral("the setup's window") : licence));
        return LicenceNotAccepted;
    }
    if (hosts.isEmpty()) {
        console.complain(QStringLiteral("No 3ds Max was found on this computer."));
        return NothingToDo;
    }
    if (forAllUsers() && line.library.isEmpty() && !line.noLibrary) {
        console.complain(
            QStringLiteral("An installation for all users needs --library with a folder that "
                           "all of them can read: the default one is in a user's profile."));
        return WrongCommandLine;
    }
    const QStringList recorded = recordedVersions();
    const QStringList versions = chosenVersions(hosts.keys(), recorded);
    if (!line.versions.isEmpty() && versions.isEmpty())
        return NothingToDo;
    for (const QString &label : line.pluginDirs.keys()) {
        if (!versions.contains(label)) {
            console.complain(
                QStringLiteral("--plugin-dir names %1, which is not being installed").arg(label));
            return WrongCommandLine;
        }
    }

    InstallSelection selection;
    const auto choose = [this, &selection](const QString &label, const QString &directory,
                                           bool chosen) {
        const Phrase problem = installdefaults::directoryProblem(label, directory);
        if (!problem.isEmpty()) {
            console.complain(problem.english());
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
        console.complain(
            QStringLiteral("Nothing to install: no version is chosen and the library is "
                           "left out."));
        return NothingToDo;
    }
    if (platform::isProcessRunning(u"3dsmax.exe")) {
        console.complain(
            QStringLiteral("Please close all 3ds max versions, before the installation"));
        return HostRunning;
    }

    return installChosen(selection, versions, withLibrary, LocalCopies::Purpose::Install);
}

int InstallRun::installChosen(const InstallSelection &selection, const QStringList &versions,
                              bool withLibrary, LocalCopies::Purpose purpose)
{
    InstallPipeline pipeline(selection, hosts, forAllUsers(), platform::stopRequested);
    if (purpose == LocalCopies::Purpose::Repair)
        pipeline.repairEverything();
    LocalCopies copies(selection, purpose, forAllUsers());
    if (line.allowDowngrade)
        pipeline.downgrades().allowAll();
    copies.stopOlderUnlessAllowed(pipeline.downgrades());
    QObject::connect(&pipeline, &InstallPipeline::progress, &pipeline,
                     [this](const Phrase &text) { console.say(text.english()); });
    const auto begin = [&] {
        if (!pipeline.hasStarted())
            console.say(QStringLiteral("Installing"));
    };
    SourceFetch source(line, console);
    source.decideBodyWith([&copies](const QString &name, const QByteArray &signature) {
        return copies.decide(name, signature);
    });
    if (withLibrary)
        source.setLibraryDirectory(selection.value(libraryLabel()).second.absolutePath());
    const bool fetched = source.fetch(versions, withLibrary, [&] {
        begin();
        pipeline.libraryArrived();
    });
    const auto told = [&] {
        const int code = outcome(pipeline.waitForOutcome());
        if (!pipeline.downgrades().kept().isEmpty())
            console.complain(
                QStringLiteral("What is installed is newer than its download and stays. "
                               "Give --allow-downgrade to install the older version."));
        return code;
    };
    if (!fetched) {
        // Stopped during the downloads: what the library's run did is told.
        pipeline.giveUp();
        return pipeline.hasStarted() ? told() : Stopped;
    }
    begin();
    pipeline.downloadsEnded(source.cancelledFiles());
    return told();
}
