#include "installworker.h"

#include "archive/archivereader.h"
#include "common/librarymarker.h"
#include "common/localpath.h"
#include "common/setuplog.h"
#include "download/downloaddirectory.h"
#include "download/librarydelta.h"
#include "download/libraryplan.h"
#include "downloadverifier.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "libraryupdate.h"
#include "olderdownload.h"
#include "platform/files.h"
#include "platform/machinedirectory.h"
#include "verify/blake2b512.h"
#include "verify/signaturecheck.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <vector>

using namespace pluginlayout;

namespace {
constexpr std::size_t kCompareBlockBytes = 256 * 1024;
} // namespace

InstallWorker::InstallWorker(const InstallSelection &selection, const HostTable &hosts,
                             bool forAllUsers)
    : selection(selection)
    , hosts(hosts)
    , downloads(downloadDirectory())
    , forAllUsers(forAllUsers)
{
}

void InstallWorker::setVerifiedListener(const std::function<void(const QString &)> &listener)
{
    verifiedListener = listener;
}

SetupReport InstallWorker::run(const ProgressReport &progressReport, const StopCheck &stop)
{
    installLibrary(progressReport, stop);
    // With an empty list no download counts as cancelled, so a missing module is told as one that
    // did not arrive whole.
    return installVersions({});
}

void InstallWorker::installLibrary(const ProgressReport &progressReport, const StopCheck &stop)
{
    progress = progressReport ? progressReport : [](const Phrase &) {};
    shouldStop = stop ? stop : [] { return false; };
    libraryDir = selection.value(libraryLabel()).second.absolutePath();
    if (const Phrase problem = registryProblem(); !problem.isEmpty()) {
        report.fail(Phrase::translate("InstallWorker", "Registry"), problem);
        report.stopped = true;
        return;
    }
    if (unpackLibrary())
        report.done.append(libraryLabel());
}

bool InstallWorker::makeLibraryDirectory()
{
    std::u16string why;
    const bool made = forAllUsers
        ? platform::prepareMachineDirectory(libraryDir.toStdU16String(), why)
        : QDir(libraryDir).exists() || QDir().mkpath(libraryDir);
    if (made)
        return true;
    if (!why.empty())
        setuplog::write(
            QStringLiteral("the library directory %1 is not used: %2")
                .arg(QDir::toNativeSeparators(libraryDir), QString::fromStdU16String(why)));
    report.fail(
        shownLabel(libraryLabel()),
        Phrase::translate("InstallWorker", "the directory %1 could not be made").arg(libraryDir));
    report.stopped = true;
    return false;
}

SetupReport InstallWorker::installVersions(const QStringList &cancelledDownloads)
{
    cancelled = cancelledDownloads;
    if (report.stopped)
        return report;
    for (auto row = selection.cbegin(); row != selection.cend() && !report.interrupted; ++row) {
        if (!row.value().first || row.key() == libraryLabel())
            continue;
        if (shouldStop()) {
            report.interrupted = true;
            report.fail(row.key(),
                        Phrase::translate("InstallWorker", "stopped before it was installed"));
            break;
        }
        installVersion(row.key(), row.value().second.absolutePath());
    }
    libraryArchive.reset();
    return report;
}

bool InstallWorker::isAuthentic(const QString &path, const QString &what, const QString &name,
                                platform::File &held)
{
    switch (downloads.isEmpty() ? DownloadCheck::Missing : checkDownload(path, name, held)) {
    case DownloadCheck::Authentic:
        if (verifiedListener)
            verifiedListener(path);
        return true;
    case DownloadCheck::Missing:
        report.fail(shownLabel(what),
                    cancelled.contains(name)
                        ? Phrase::translate("InstallWorker", "the download was cancelled")
                        : Phrase::translate("InstallWorker", "the download did not arrive whole"));
        return false;
    case DownloadCheck::Refused:
        report.fail(shownLabel(what),
                    Phrase::translate("InstallWorker", "the download's signature was refused"));
        return false;
    }
    return false;
}

bool InstallWorker::keepsNewer(const QString &label, const QString &path)
{
    // Seen by its signature before its body, which then never came: nothing at `path` is it.
    std::optional<OlderDownload> older = consent.olderBeforeBody(label);
    if (!older)
        older = olderDownload(label, path);
    if (!older)
        return false;
    const QString versions =
        QStringLiteral("%1 over %2")
            .arg(QString::fromStdString(older->offered.isNone() ? "no version"
                                                                : older->offered.toString()),
                 QString::fromStdString(older->installed.toString()));
    if (consent.allows(label)) {
        setuplog::write(
            QStringLiteral("%1: an older version, as allowed: %2").arg(label, versions));
        return false;
    }
    consent.noteKept(label);
    report.fail(shownLabel(label), older->refusal());
    return true;
}

bool InstallWorker::unpackLibrary()
{
    // A library row left unticked unpacks what an earlier download left, if anything.
    const bool chosen = selection.value(libraryLabel()).first;
    const QString archivePath = localPath(downloads + QLatin1Char('\\') + archiveName());
    // An update's entries, where the download brought the library's changes alone.
    const QString deltaPath = localPath(downloads + QLatin1Char('\\') + LibraryDelta::deltaName());
    const bool byEntries = !downloads.isEmpty() && QFile::exists(deltaPath);
    if (!chosen && !QFile::exists(archivePath) && !byEntries)
        return false;
    const bool unchanged = !repairing && libraryUnchanged(archivePath);
    if (unchanged && !QFile::exists(archivePath)) {
        noteLibraryUnchanged(archivePath);
        return true;
    }
    // The archive layer holds paths of fewer than 260 units, its base directory's separator
    // included; what does not fit is refused here, before anything is unpacked or recorded.
    const std::u16string base = libraryDir.toStdU16String();
    if (base.size() >= archive::kPathUnits - 1 || libraryDir.size() > kMaxRecordedUnits) {
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("InstallWorker", "the directory's path is too long"));
        return false;
    }
    if (keepsNewer(libraryLabel(), archivePath)) {
        libraryKept = true;
        return false;
    }
    if (byEntries)
        return updateLibrary(deltaPath);
    platform::File held;
    if (!isAuthentic(archivePath, libraryLabel(), archiveName(), held))
        return false;
    if (unchanged) {
        // Kept from an earlier run: the scripts and icons come from it, nothing is unpacked.
        if (static_cast<std::size_t>(archivePath.size()) < archive::kPathUnits)
            libraryArchive.reset(archive::openArchive(std::move(held)));
        if (libraryArchive)
            indexLibraryEntries(libraryArchive.get());
        noteLibraryUnchanged(archivePath);
        return true;
    }
    // Files that hold what the archive holds stay as they are where the library was before.
    const bool compare = repairing || QDir(pluginrecord::libraryDirectory()) == QDir(libraryDir);
    // Made only for an archive that will be unpacked: a failed download leaves no empty folder.
    if (!makeLibraryDirectory() || !prepareLibrary())
        return false;
    // An update that a run left half-done is finished or undone before the archive goes over it.
    QString unfinished;
    if (!LibraryUpdate(libraryDir).finishInterrupted(unfinished))
        setuplog::write(QStringLiteral("the library's earlier update: ") + unfinished);
    // The archive layer names no file of more units than its paths hold, its own one included.
    if (static_cast<std::size_t>(archivePath.size()) < archive::kPathUnits)
        libraryArchive.reset(archive::openArchive(std::move(held)));
    archive::ArchiveReader *const reader = libraryArchive.get();
    if (!reader) {
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("InstallWorker", "the archive could not be read"));
        return false;
    }
    archive::setBaseDirectory(reader, base);
    setuplog::write(
        QStringLiteral("unpacking %1 into %2")
            .arg(QDir::toNativeSeparators(archivePath), QDir::toNativeSeparators(libraryDir)));
    archive::ArchiveEntry counted;
    archive::describeEntry(reader, -1, counted);
    UnpackTally tally;
    tally.count = counted.index;
    // Over a library in place, what differs is found first, then written beside and swapped in
    // once all of it is there: a failure or a kill leaves the old version or the new one whole.
    std::vector<int> toUnpack;
    QStringList changedFiles;
    if (!findEntriesToUnpack(reader, compare, toUnpack, changedFiles))
        return stoppedUnpacking(0, tally.count);
    LibraryUpdate staging(libraryDir);
    const bool staged = compare && !changedFiles.isEmpty();
    if (staged && !staging.beginStaging(changedFiles)) {
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("InstallWorker",
                                      "the update was not installed, and the library stays as "
                                      "it was: %1")
                        .arg(QStringLiteral("%1 cannot be written in %2")
                                 .arg(LibraryUpdate::noteName(), libraryDir)));
        return false;
    }
    if (!unpackEntries(reader, toUnpack, staged, tally)) {
        // Every file written so far is whole; the library is not recorded.
        if (staged)
            staging.discardStaged();
        return false;
    }
    // A file that could not be unpacked holds back none of the others, as over no library: the
    // library is then recorded as no version whole, which any version may finish.
    if (QString why; staged && !staging.finishStaging(why)) {
        setuplog::write(QStringLiteral("the library's update failed: ") + why);
        ++tally.failed;
        if (tally.firstReason.isEmpty())
            tally.firstReason = why;
    }
    return recordUnpackedLibrary(archivePath, tally);
}

bool InstallWorker::findEntriesToUnpack(archive::ArchiveReader *reader, bool compare,
                                        std::vector<int> &toUnpack, QStringList &changedFiles)
{
    archive::ArchiveEntry entry;
    archive::describeEntry(reader, -1, entry);
    const int count = entry.index;
    for (int i = 0; i < count; ++i) {
        if (compare && shouldStop())
            return false;
        const archive::ArchiveResult result = archive::describeEntry(reader, i, entry);
        const QString name = QString::fromUtf16(entry.name);
        // The last of a name is the one the library keeps, as it is unpacked last.
        const bool isFile = !(entry.attributes & platform::AttributeDirectory);
        if (result == archive::ArchiveResult::Ok && isFile)
            libraryEntries.insert(LibraryPlan::entryKey(name), i);
        if (result == archive::ArchiveResult::Ok && compare && isFile
            && sameAsEntry(i, localPath(libraryDir + QLatin1Char('\\') + name))) {
            setuplog::write(QStringLiteral("unchanged: ") + name);
            continue;
        }
        toUnpack.push_back(i);
        if (result == archive::ArchiveResult::Ok && isFile)
            changedFiles.append(name);
    }
    return true;
}

bool InstallWorker::unpackEntries(archive::ArchiveReader *reader, const std::vector<int> &toUnpack,
                                  bool staged, UnpackTally &tally)
{
    archive::ArchiveEntry entry;
    for (std::size_t step = 0; step < toUnpack.size(); ++step) {
        const int i = toUnpack[step];
        if (shouldStop()) {
            stoppedUnpacking(i, tally.count);
            return false;
        }
        if (step % 25 == 0)
            progress(Phrase::translate("InstallWorker", "Unpacking the library: %L1 of %L2 files")
                         .arg(i)
                         .arg(tally.count));
        archive::ArchiveResult result = archive::describeEntry(reader, i, entry);
        const QString name = QString::fromUtf16(entry.name);
        const bool isFile = !(entry.attributes & platform::AttributeDirectory);
        if (result == archive::ArchiveResult::Ok)
            result = archive::extractEntry(reader, i,
                                           staged && isFile ? LibraryUpdate::stagedName(entry.name)
                                                            : std::u16string(entry.name));
        if (result == archive::ArchiveResult::Ok) {
            tally.written += isFile ? 1 : 0;
            setuplog::write(QStringLiteral("unpacked: ") + name);
            continue;
        }
        ++tally.failed;
        const QString reason = QString::fromStdU16String(archive::lastFailureReason(reader));
        if (tally.firstReason.isEmpty())
            tally.firstReason = reason;
        setuplog::write(
            withReason(QStringLiteral("could not unpack (0x%1): ").arg(uint(result), 0, 16) + name,
                       reason)
                .english());
    }
    return true;
}

bool InstallWorker::recordUnpackedLibrary(const QString &archivePath, const UnpackTally &tally)
{
    // On the disk before the registry says the library is there.
    if (tally.written > 0 && !platform::flushFileSystem(libraryDir.toStdU16String()))
        setuplog::write(QStringLiteral("the library could not be flushed to the disk"));
    // A library with files that could not be unpacked is not that release whole.
    if (tally.failed == 0)
        recordLibraryRelease(archivePath);
    if (!recordLibraryDirectory())
        return false;
    if (tally.failed > 0) {
        LibraryUpdate(libraryDir).forgetIndex();
        report.fail(
            shownLabel(libraryLabel()),
            withReason(Phrase::translate("InstallWorker", "%1 of %2 files could not be unpacked")
                           .arg(tally.failed)
                           .arg(tally.count),
                       tally.firstReason));
        return false;
    }
    keepLibraryIndex();
    if (tally.written == 0)
        report.upToDate.append(libraryLabel());
    return true;
}

bool InstallWorker::stoppedUnpacking(int unpacked, int count)
{
    report.interrupted = true;
    report.fail(shownLabel(libraryLabel()),
                Phrase::translate("InstallWorker",
                                  "stopped after %1 of %2 files; the library "
                                  "is not recorded")
                    .arg(unpacked)
                    .arg(count));
    return false;
}

bool InstallWorker::prepareLibrary()
{
    // Noted and marked before the first file: a run that ends before the library is recorded
    // leaves a library that the next removal finds, and may take whole.
    if (!recordRegString(pluginKey(), pendingLibraryDirValue(), libraryDir)) {
        report.fail(shownLabel(libraryLabel()),
                    withReason(Phrase::translate("InstallWorker",
                                                 "nothing was unpacked, as the registry could not "
                                                 "note where"),
                               registryFailure()));
        return false;
    }
    // Until it is whole, the library is no release: of no signature and no version, which lets
    // any version finish it.
    writeRegString(pluginKey(), librarySignatureValue(), QString());
    writeRegString(pluginKey(), libraryVersionValue(), QString());
    if (!markAsLibrary(libraryDir)) {
        report.fail(
            shownLabel(libraryLabel()),
            Phrase::translate("InstallWorker",
                              "the library directory could not be marked as the plug-in's"));
        return false;
    }
    return true;
}

bool InstallWorker::readSignedIndex(archive::LibraryIndex &index, QByteArray &text)
{
    const QString path = localPath(downloads + QLatin1Char('\\') + LibraryDelta::indexName());
    platform::File held;
    if (!QFile::exists(path)
        || checkDownload(path, LibraryDelta::indexName(), held) != DownloadCheck::Authentic)
        return false;
    text.clear();
    char buffer[65536];
    held.seek(0, platform::SeekOrigin::Begin);
    for (long long got; (got = held.read(buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<int>(got));
    std::string why;
    return archive::LibraryIndex::parse(text.toStdString(), index, why);
}

void InstallWorker::keepLibraryIndex()
{
    LibraryUpdate update(libraryDir);
    archive::LibraryIndex index;
    QByteArray text;
    archive::ArchiveEntry counted;
    bool matches = readSignedIndex(index, text)
        && archive::describeEntry(libraryArchive.get(), -1, counted) == archive::ArchiveResult::Ok
        && static_cast<std::size_t>(counted.index) == index.entries.size();
    // Kept only where it describes this very archive, entry by entry.
    for (int i = 0; matches && i < counted.index; ++i) {
        archive::EntrySpan span;
        const archive::LibraryIndexEntry &entry = index.entries[std::size_t(i)];
        matches = archive::locateEntry(libraryArchive.get(), i, span) == archive::ArchiveResult::Ok
            && span.offset == entry.offset && span.size == entry.span
            && span.storedName == entry.name
            && (span.isDirectory || span.uncompressedSize == entry.size);
    }
    if (matches && update.keepIndex(text)) {
        setuplog::write(QStringLiteral("kept the library's index of its version"));
        return;
    }
    update.forgetIndex();
}

bool InstallWorker::updateLibrary(const QString &deltaPath)
{
    archive::LibraryIndex index;
    QByteArray text;
    if (!readSignedIndex(index, text)) {
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("InstallWorker", "the download's signature was refused"));
        return false;
    }
    if (!makeLibraryDirectory() || !prepareLibrary())
        return false;
    LibraryUpdate update(libraryDir);
    QString why;
    setuplog::write(
        QStringLiteral("updating the library in %1 from %2")
            .arg(QDir::toNativeSeparators(libraryDir), QDir::toNativeSeparators(deltaPath)));
    if (!update.finishInterrupted(why) || !update.apply(deltaPath, index, why)) {
        setuplog::write(QStringLiteral("the library's update failed: ") + why);
        report.fail(shownLabel(libraryLabel()),
                    Phrase::translate("InstallWorker",
                                      "the update was not installed, and the library stays as "
                                      "it was: %1")
                        .arg(why));
        return false;
    }
    for (const archive::LibraryIndexEntry &entry : index.entries)
        updatedEntries.insert(LibraryPlan::entryKey(LibraryPlan::cleanedName(entry.name)), entry);
    if (!platform::flushFileSystem(libraryDir.toStdU16String()))
        setuplog::write(QStringLiteral("the library could not be flushed to the disk"));
    // The signature of the release the entries came from waits beside where its archive would.
    recordLibraryRelease(localPath(downloads + QLatin1Char('\\') + archiveName()));
    if (!recordLibraryDirectory())
        return false;
    return true;
}

bool InstallWorker::placeFile(const std::function<bool(const std::u16string &)> &write,
                              const QString &target)
{
    // Written beside the old file first and renamed over it once whole, so that a failure or a
    // kill leaves the old file or the new one, never a part of it or none.
    const std::u16string incoming = (target + incomingSuffix()).toStdU16String();
    platform::removeFile(incoming);
    const bool placed = write(incoming) && platform::replaceFile(incoming, target.toStdU16String());
    if (!placed)
        platform::removeFile(incoming);
    setuplog::write((placed ? QStringLiteral("written: ") : QStringLiteral("not written: "))
                    + QDir::toNativeSeparators(target));
    return placed;
}

void InstallWorker::installVersion(const QString &label, const QString &pluginDir)
{
    progress(Phrase::translate("InstallWorker", "Installing for 3ds Max %1").arg(label));
    if (!QDir(pluginDir).exists() && !QDir().mkpath(pluginDir)) {
        report.fail(label,
                    Phrase::translate("InstallWorker", "the directory %1 could not be made")
                        .arg(pluginDir));
        return;
    }
    const QString name = moduleName(label);
    const QString source = localPath(downloads + QLatin1Char('\\') + name);
    const QString target = localPath(pluginDir + QLatin1Char('\\') + name);
    const QString key = pluginVersionKey(label);
    if (pluginDir.size() > kMaxRecordedUnits) {
        report.fail(label, Phrase::translate("InstallWorker", "the directory's path is too long"));
        return;
    }
    // Before anything is noted or placed: a row kept as it was is left as it was.
    if (keepsNewer(label, source))
        return;
    // Noted before anything is placed: a run that ends before the version is recorded leaves
    // files that the next removal finds. A note an earlier run left stays for its files.
    const bool notedBefore = !pluginrecord::interruptedPluginDirectory(label).isEmpty();
    if (!recordRegString(key, pendingInstallDirValue(), pluginDir)) {
        report.fail(label,
                    withReason(Phrase::translate("InstallWorker",
                                                 "nothing was placed, as the registry could "
                                                 "not note where"),
                               registryFailure()));
        return;
    }
    bool moduleInPlace = false;
    bool moduleUnchanged = false;
    platform::File held;
    // No body came where the installed module verifies against the signature that did.
    if (!QFile::exists(source) && QFile::exists(signaturePath(source))
        && checkAgainstSignature(target, signaturePath(source), name, held)
            == DownloadCheck::Authentic) {
        setuplog::write(QStringLiteral("unchanged: ") + QDir::toNativeSeparators(target));
        moduleInPlace = moduleUnchanged = true;
    } else if (isAuthentic(source, label, name, held)) {
        moduleUnchanged = sameFile(held, target);
        moduleInPlace = moduleUnchanged
            || placeFile([&held](
                             const std::u16string &to) { return platform::copyOpenFile(held, to); },
                         target);
        if (!moduleInPlace)
            report.fail(label,
                        Phrase::translate("InstallWorker", "the module could not be copied to %1")
                            .arg(pluginDir));
    }

    // The library's scripts and icons go in even when the module could not, and before the
    // version is recorded: a recorded version has them.
    const int failed = copyHostFiles(label);
    if (failed > 0)
        report.fail(label,
                    Phrase::translate("InstallWorker",
                                      "%1 of %2 scripts and icons could not be copied into 3ds Max")
                        .arg(failed)
                        .arg(kHostFileCount));
    bool recorded = false;
    if (moduleInPlace) {
        // The version first: from here on it is what the module in place was signed with.
        writeRegString(key, moduleVersionValue(),
                       QString::fromStdString(
                           signedVersionOf(source).value_or(verify::ReleaseVersion()).toString()));
        recorded = recordRegString(key, installDirValue(), pluginDir);
        if (readRegString(platform::RegistryRoot::CurrentUser, key, autoCheckValue()).isEmpty())
            writeRegString(key, autoCheckValue(), QStringLiteral("1"));
        if (!recorded)
            report.fail(label,
                        withReason(Phrase::translate("InstallWorker",
                                                     "the installation could not be recorded"),
                                   registryFailure()));
    }
    const bool placedNothing =
        !moduleInPlace && (!hosts.contains(label) || failed == kHostFileCount);
    if (recorded || (placedNothing && !notedBefore))
        writeRegString(key, pendingInstallDirValue(), QString());
    if (recorded && failed == 0)
        report.done.append(label);
    if (recorded && failed == 0 && moduleUnchanged && hostFilesUnchanged)
        report.upToDate.append(label);
}

int InstallWorker::copyHostFiles(const QString &label)
{
    if (!hosts.contains(label))
        return 0;
    if (libraryKept) {
        setuplog::write(
            QStringLiteral("%1: the scripts and icons stay, as the library does").arg(label));
        return 0;
    }
    const QString hostDir = hosts.value(label).absolutePath();
    int failed = 0;
    hostFilesUnchanged = true;
    for (const HostFile &file : hostFiles) {
        const QString to = localPath(hostDir + QLatin1String(file.target));
        if (!updatedEntries.isEmpty()) {
            failed += copyHostFileByIndex(QLatin1String(file.source), to) ? 0 : 1;
        } else if (libraryArchive) {
            failed += copyHostFileFromArchive(QLatin1String(file.source), to) ? 0 : 1;
        } else if (!forAllUsers) {
            // Without an archive this run, a user's own library is where its files are; that
            // folder is theirs alone.
            const QString from = localPath(libraryDir + QLatin1String(file.source));
            platform::File source = platform::File::openForReading(from.toStdU16String());
            if (source.isOpen() && sameFile(source, to))
                continue;
            hostFilesUnchanged = false;
            failed += placeFile(
                          [&from](const std::u16string &incoming) {
                              return platform::copyFile(from.toStdU16String(), incoming);
                          },
                          to)
                ? 0
                : 1;
        } else {
            hostFilesUnchanged = false;
            // The library for all users is a folder others may have written before it was ours.
            setuplog::write(QStringLiteral("not written, as no verified library archive holds "
                                           "it: ")
                            + QDir::toNativeSeparators(to));
            ++failed;
        }
    }
    return failed;
}

bool InstallWorker::copyHostFileByIndex(const QString &source, const QString &target)
{
    const auto entry = updatedEntries.constFind(LibraryPlan::entryKey(source));
    platform::File from = entry == updatedEntries.cend()
        ? platform::File()
        : platform::File::openForReading(localPath(libraryDir + source).toStdU16String());
    verify::Blake2b512 hasher;
    bool matches = from.isOpen() && hasher.restart();
    unsigned char buffer[65536];
    for (long long got; matches && (got = from.read(buffer, sizeof buffer)) > 0;)
        matches = hasher.update(buffer, static_cast<std::size_t>(got));
    archive::LibraryIndexEntry::Hash digest {};
    if (!matches || !hasher.finish(digest) || digest != entry->hash) {
        setuplog::write(QStringLiteral("not written, as the library does not hold it as its "
                                       "index says: ")
                        + QDir::toNativeSeparators(target));
        return false;
    }
    return placeFile([&from](const std::u16string &to) { return platform::copyOpenFile(from, to); },
                     target);
}

bool InstallWorker::copyHostFileFromArchive(const QString &source, const QString &target)
{
    const int index = libraryEntries.value(LibraryPlan::entryKey(source), -1);
    if (index < 0) {
        setuplog::write(QStringLiteral("not written, as the library archive does not hold it: ")
                        + QDir::toNativeSeparators(target));
        return false;
    }
    if (sameAsEntry(index, target)) {
        setuplog::write(QStringLiteral("unchanged: ") + QDir::toNativeSeparators(target));
        return true;
    }
    hostFilesUnchanged = false;
    return placeFile(
        [this, index](const std::u16string &to) {
            platform::File out = platform::File::create(to, platform::AttributeArchive);
            const bool written = out.isOpen()
                && archive::copyEntry(libraryArchive.get(), index, out)
                    == archive::ArchiveResult::Ok
                && out.flush();
            out.close();
            if (!written)
                platform::removeFile(to);
            return written;
        },
        target);
}

bool InstallWorker::libraryUnchanged(const QString &archivePath) const
{
    QFile signature(signaturePath(archivePath));
    return signature.open(QIODevice::ReadOnly) && signature.size() <= verify::kMaxSignatureBytes
        && pluginrecord::interruptedLibraryDirectory().isEmpty()
        && QDir(pluginrecord::libraryDirectory()) == QDir(libraryDir)
        && !pluginrecord::librarySignature().isEmpty()
        && pluginrecord::librarySignature() == pluginrecord::signatureDigest(signature.readAll());
}

bool InstallWorker::recordLibraryDirectory()
{
    if (!recordRegString(pluginKey(), libraryDirValue(), libraryDir)) {
        report.fail(shownLabel(libraryLabel()),
                    withReason(Phrase::translate("InstallWorker",
                                                 "the library directory could not be recorded"),
                               registryFailure()));
        return false;
    }
    // Recorded: the note of where a run was placing it has done its work.
    writeRegString(pluginKey(), pendingLibraryDirValue(), QString());
    return true;
}

void InstallWorker::recordLibraryRelease(const QString &archivePath)
{
    QFile signature(signaturePath(archivePath));
    if (!signature.open(QIODevice::ReadOnly) || signature.size() > verify::kMaxSignatureBytes)
        return;
    const QByteArray text = signature.readAll();
    writeRegString(
        pluginKey(), libraryVersionValue(),
        QString::fromStdString(signedVersion(text).value_or(verify::ReleaseVersion()).toString()));
    writeRegString(pluginKey(), librarySignatureValue(), pluginrecord::signatureDigest(text));
}

void InstallWorker::noteLibraryUnchanged(const QString &archivePath)
{
    // The same bytes signed again for a newer release are that release.
    const std::optional<verify::ReleaseVersion> version = signedVersionOf(archivePath);
    if (version && *version > pluginrecord::libraryVersion())
        writeRegString(pluginKey(), libraryVersionValue(),
                       QString::fromStdString(version->toString()));
    setuplog::write(QStringLiteral("the library in %1 is already up to date")
                        .arg(QDir::toNativeSeparators(libraryDir)));
    report.upToDate.append(libraryLabel());
}

void InstallWorker::indexLibraryEntries(archive::ArchiveReader *reader)
{
    archive::ArchiveEntry entry;
    archive::describeEntry(reader, -1, entry);
    const int count = entry.index;
    for (int i = 0; i < count; ++i) {
        if (archive::describeEntry(reader, i, entry) == archive::ArchiveResult::Ok
            && !(entry.attributes & platform::AttributeDirectory))
            libraryEntries.insert(LibraryPlan::entryKey(QString::fromUtf16(entry.name)), i);
    }
}

bool InstallWorker::sameFile(platform::File &source, const QString &target)
{
    std::u16string why;
    platform::File existing = platform::File::openHeld(target.toStdU16String(), why);
    if (!existing.isOpen() || existing.size() != source.size())
        return false;
    std::vector<char> ours(kCompareBlockBytes);
    std::vector<char> theirs(kCompareBlockBytes);
    for (std::uint64_t offset = 0;;) {
        const long long got = source.readAt(offset, ours.data(), ours.size());
        if (got < 0 || existing.readAt(offset, theirs.data(), theirs.size()) != got)
            return false;
        if (got == 0)
            return true;
        if (std::memcmp(ours.data(), theirs.data(), static_cast<std::size_t>(got)) != 0)
            return false;
        offset += static_cast<std::uint64_t>(got);
    }
}

bool InstallWorker::sameAsEntry(int index, const QString &target) const
{
    std::u16string why;
    platform::File existing = platform::File::openHeld(target.toStdU16String(), why);
    bool same = false;
    return existing.isOpen()
        && archive::compareEntry(libraryArchive.get(), index, existing, same)
        == archive::ArchiveResult::Ok
        && same;
}
