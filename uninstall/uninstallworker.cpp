#include "uninstallworker.h"

#include "common/librarymarker.h"
#include "common/localpath.h"
#include "common/setuplog.h"
#include "download/downloaddirectory.h"
#include "download/partialdownload.h"
#include "download/runfolder.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "platform/files.h"
#include "removalguard.h"

#include <QDir>
#include <QFileInfo>

using namespace pluginlayout;

namespace {
// Both outcomes are logged, so the log also shows which files a failure count in the report stands
// for.
void logRemoval(const QString &path, bool removed)
{
    setuplog::write((removed ? QStringLiteral("removed: ") : QStringLiteral("not removed: "))
                    + QDir::toNativeSeparators(path));
}

bool removeFile(const QString &path)
{
    const bool removed = platform::removeFile(path.toStdU16String());
    logRemoval(path, removed);
    return removed;
}

// Gone already counts as removed.
bool removeIfPresent(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link and says no when its target is gone. The second test makes sure that
    // such a dangling link is still deleted.
    return (!info.exists() && !info.isSymLink()) || removeFile(path);
}
} // namespace

UninstallWorker::UninstallWorker(const HostTable &hosts)
    : hosts(hosts)
{
}

SetupReport UninstallWorker::run(const UninstallChoice &choice, const ProgressReport &progress,
                                 const StopCheck &stop)
{
    const auto tell = [&progress](const Phrase &text) {
        if (progress)
            progress(text);
    };
    // Nothing can be known removed from a registry that cannot be read.
    if (const Phrase problem = registryProblem(); !problem.isEmpty()) {
        report.fail(Phrase::translate("UninstallWorker", "Registry"), problem);
        return report;
    }
    // What an installation cut short placed without recording it goes with every removal, told
    // only where it cannot.
    for (const QString &label : pluginrecord::interruptedVersions(hosts))
        removeVersion({label, true, pluginrecord::interruptedPluginDirectory(label)}, false);
    for (const UninstallChoice::Version &version : choice.versions) {
        if (stop && stop()) {
            report.interrupted = true;
            report.fail(version.label,
                        Phrase::translate("UninstallWorker", "stopped before it was removed"));
            return report;
        }
        if (version.ticked || choice.uninstallAll) {
            tell(Phrase::translate("UninstallWorker", "Removing from 3ds Max %1")
                     .arg(version.label));
            removeVersion(version, true);
        }
    }
    if (stop && stop()) {
        report.interrupted = true;
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("UninstallWorker", "stopped before it was cleared"));
        return report;
    }
    tell(Phrase::translate("UninstallWorker", "Clearing the library"));

    QString libraryDir =
        readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), libraryDirValue());
    if (libraryDir.isEmpty())
        libraryDir = pluginrecord::interruptedLibraryDirectory();
    if (!libraryDir.isEmpty())
        clearLibrary(libraryDir, choice);
    if (choice.uninstallAll) {
        if (!deleteRegTree(pluginKey()))
            report.fail(Phrase::translate("UninstallWorker", "Registry"),
                        withReason(Phrase::translate("UninstallWorker",
                                                     "the plug-in's key could not be removed"),
                                   registryFailure()));
        else
            deleteKeyIfEmpty(platform::RegistryRoot::CurrentUser, makerKey());
        removeDownloads();
    }
    // Bodies kept for resuming are temporary files of the downloads.
    if (choice.uninstallAll || choice.tempFiles)
        PartialDownload::removeAll();
    return report;
}

void UninstallWorker::removeVersion(const UninstallChoice::Version &version, bool toldDone)
{
    const QString pluginDir = QDir(localPath(version.pluginDir)).absolutePath();
    const QString module = localPath(pluginDir + QLatin1Char('\\') + moduleName(version.label));
    // If the module itself cannot be removed, its incoming copy is not tried. The record then
    // stays, so a later run takes up both again.
    const bool moduleGone = removeIfPresent(module) && removeIfPresent(module + incomingSuffix());
    if (!moduleGone)
        report.fail(version.label,
                    Phrase::translate("UninstallWorker", "the module in %1 could not be removed")
                        .arg(pluginDir));

    // The scripts and icons went into the 3ds Max directory, not into the plug-in directory.
    int failed = 0;
    // For a host that is no longer in the table there is no directory to look in. Its scripts are
    // passed over, and the record can still go.
    if (hosts.contains(version.label)) {
        const QString hostDir = hosts.value(version.label).absolutePath();
        for (const HostFile &file : hostFiles) {
            const QString path = localPath(hostDir + QLatin1String(file.target));
            // A file and its incoming copy count as one, so failed never exceeds the number of
            // host files: if either of the two stays, the count rises by 1, not 2.
            failed += removeIfPresent(path) && removeIfPresent(path + incomingSuffix()) ? 0 : 1;
        }
    }
    if (failed > 0)
        report.fail(
            version.label,
            Phrase::translate("UninstallWorker", "%1 of %2 scripts and icons could not be removed")
                .arg(failed)
                .arg(kHostFileCount));

    // The record goes last, once all the rest has: a removal cut short is found and finished by
    // the next one.
    if (!moduleGone || failed > 0)
        return;
    // Removes the value the uninstall page reads, so the version gets no row there next time.
    if (!deleteRegTree(pluginVersionKey(version.label)))
        report.fail(version.label,
                    withReason(Phrase::translate("UninstallWorker",
                                                 "its record in the registry could not be removed"),
                               registryFailure()));
    else if (toldDone)
        report.done.append(version.label);
}

// The recorded path is judged by libraryRemoval only for a complete removal; otherwise the three
// options decide. A folder deliberately left in place adds a note but no failure, so the library
// is still listed as done.
void UninstallWorker::clearLibrary(const QString &libraryDir, const UninstallChoice &choice)
{
    QDir library(localPath(libraryDir));
    const QString shown = QDir::toNativeSeparators(library.absolutePath());
    int failed = 0;
    if (choice.uninstallAll) {
        switch (libraryRemoval(libraryDir, hosts)) {
        case LibraryRemoval::Whole:
            failed = removeTree(library.absolutePath());
            break;
        case LibraryRemoval::OwnFilesOnly:
            failed = removeMatching(library, QStringLiteral("base_*.db"))
                + (removeIfPresent(library.absoluteFilePath(libraryMarkerName())) ? 0 : 1);
            // The marker goes last of a whole removal: a run cut short after it left the folder
            // empty, and this one finishes it. A folder with anything in it stays.
            if (!isProtectedDirectory(library.absolutePath(), hosts)
                && platform::removeDirectory(library.absolutePath().toStdU16String())) {
                // The break leaves the switch and so skips the note below, which would otherwise
                // speak of a folder that has just been removed.
                logRemoval(library.absolutePath(), true);
                break;
            }
            report.note(shownLabel(libraryLabel()),
                        Phrase::translate("UninstallWorker",
                                          "the folder %1 stays: it is not known to be this setup's "
                                          "own, so only the plug-in's base_*.db files were removed")
                            .arg(shown));
            break;
        case LibraryRemoval::Nothing:
            report.note(shownLabel(libraryLabel()),
                        Phrase::translate("UninstallWorker",
                                          "the folder %1 was left as it is: it is a link, a system "
                                          "folder or not a plain full path")
                            .arg(shown));
            break;
        }
    } else {
        if (choice.pluginLibraries)
            failed += removeMatching(library, QStringLiteral("base_*.db"));
        // Takes the other .db files in the folder and leaves those with "base" in the name to the
        // option above.
        if (choice.userLibraries)
            failed += removeMatching(library, QStringLiteral("*.db"), true);
        const QFileInfo temp(library.absoluteFilePath(QStringLiteral("temp")));
        // cd moves library itself into temp, so this option has to come last: a search for *.db
        // after it would look in the wrong folder. The link test comes first, so that a temp
        // folder that is a link is not followed to files elsewhere.
        if (choice.tempFiles && !temp.isSymLink() && library.cd(QStringLiteral("temp")))
            failed += removeMatching(library, QStringLiteral("*.*"));
    }
    if (failed > 0)
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("UninstallWorker", "%1 files in %2 could not be removed")
                        .arg(failed)
                        .arg(library.absolutePath()));
    else
        report.done.append(libraryLabel());
}

// Looks at the directory itself, not below it, and leaves out links. A directory that does not
// exist gives an empty list and so counts as no failure.
int UninstallWorker::removeMatching(const QDir &dir, const QString &wildcard,
                                    bool userLibrariesOnly)
{
    int failed = 0;
    const QFileInfoList files =
        dir.entryInfoList(QStringList {wildcard}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        // mesh.db is removed, base_1.db is kept, and so is database.db, as the text may stand
        // anywhere in the name.
        if (userLibrariesOnly && file.fileName().contains(QLatin1String("base")))
            continue;
        failed += removeFile(file.absoluteFilePath()) ? 0 : 1;
    }
    return failed;
}

int UninstallWorker::removeTree(const QString &path)
{
    // The marker goes last, so that a removal cut short still finds the library to be ours.
    return platform::removeTree(
        QDir::toNativeSeparators(path).toStdU16String(),
        [](const std::u16string &entry, bool removed) {
            logRemoval(QString::fromStdU16String(entry), removed);
        },
        libraryMarkerName().toStdU16String());
}

void UninstallWorker::removeDownloads()
{
    // What the downloads left in the temporary directory is the plug-in's too: this run's,
    // those of runs that are over, and what setups that had no folder per run left beside them.
    const QString shared = privateDownloadDirectory();
    removeEndedRunFolders(shared);
    // Either directory may be empty, and an empty QDir would mean the current directory.
    for (const QString &directory : {downloadDirectory(), shared}) {
        if (directory.isEmpty())
            continue;
        // The trailing star also catches names with something appended to them. Passing a star as
        // the label makes one pattern for the modules of all versions.
        for (const QString &pattern :
             {archiveName() + QLatin1Char('*'), moduleName(QStringLiteral("*")) + QLatin1Char('*')})
            removeMatching(QDir(directory), pattern);
    }
}
