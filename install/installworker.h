#pragma once

#include "archive/archivereader.h"
#include "archive/libraryindex.h"
#include "common/setupreport.h"
#include "downgradeconsent.h"
#include "hosts/hostdiscovery.h"
#include "installselection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace platform {
class File;
}

// The installation proper, run once the downloads have ended: unpacks the library, installs the
// module, scripts and icons of every chosen version and records them. It reports what it did and
// what failed; showing that is left to the window. It touches no widget, so that it can run on a
// thread of its own while the window stays responsive.
//
// What it takes from a download is what it verified: the file is checked through a handle that
// nobody else can change it through, and copied or unpacked from that handle. The scripts and
// icons that go into 3ds Max's own folders come from the verified archive's bytes, never back from
// the library folder, which others may have written (for all users, before it was ours).
class InstallWorker
{
public:
    // forAllUsers: the library folder is made one that every user reads and only administrators
    // write (see platform/machinedirectory.h).
    InstallWorker(const InstallSelection &selection, const HostTable &hosts,
                  bool forAllUsers = false);
    // Every file is compared with what it should hold, the library's one by one, and only what
    // differs or is missing is written. Before run() or installLibrary().
    void repairEverything() { repairing = true; }
    // Told the path of each download once it is verified, before it is used.
    void setVerifiedListener(const std::function<void(const QString &path)> &listener);
    SetupReport run(const ProgressReport &progress = {}, const StopCheck &stop = {});
    // The same in two steps, so that the library unpacks while the modules still arrive: the
    // library as soon as its download is in, then every chosen version once all have ended.
    void installLibrary(const ProgressReport &progress = {}, const StopCheck &stop = {});
    // cancelledDownloads: the files whose download the user cancelled, which are told apart
    // from those that failed.
    SetupReport installVersions(const QStringList &cancelledDownloads);
    // What was done and what failed so far.
    const SetupReport &outcome() const { return report; }
    // Which rows may take an older download than what is installed; none unless told.
    DowngradeConsent &downgrades() { return consent; }

private:
    bool unpackLibrary();
    bool stoppedUnpacking(int unpacked, int count);
    struct UnpackTally
    {
        int count = 0; // entries of the archive
        int failed = 0;
        int written = 0; // files that differed from what was there
        QString firstReason; // the system's, for the summary
    };
    // Which entries to unpack: all, or over a library in place those that differ from what is
    // there (`changedFiles` their names); false when the run is stopped.
    bool findEntriesToUnpack(archive::ArchiveReader *reader, bool compare,
                             std::vector<int> &toUnpack, QStringList &changedFiles);
    // Unpacks them into the library, or beside their places where `staged`; false when stopped.
    bool unpackEntries(archive::ArchiveReader *reader, const std::vector<int> &toUnpack,
                       bool staged, UnpackTally &tally);
    // Records the library once unpacked: that release whole, or with the files that were not.
    bool recordUnpackedLibrary(const QString &archivePath, const UnpackTally &tally);
    // Whether the library in its directory was unpacked whole from the archive whose signature
    // this run's download has (the body of it may be missing: it was not fetched).
    bool libraryUnchanged(const QString &archivePath) const;
    // Records the release whose archive's signature lies beside `archivePath` as the library's
    // version and signature: once the library is that release whole.
    void recordLibraryRelease(const QString &archivePath);
    // Records the library's folder and clears the note of it; false, and told, where the
    // registry refuses.
    bool recordLibraryDirectory();
    // Tells that the library stays as it is, and records the release it now belongs to.
    void noteLibraryUnchanged(const QString &archivePath);
    // Where each file of the archive lies in it, for the scripts and icons.
    void indexLibraryEntries(archive::ArchiveReader *reader);
    // The library brought to a new version by the entries an update fetched.
    bool updateLibrary(const QString &deltaPath);
    // Notes the library before its first file is placed, and marks it as the plug-in's.
    bool prepareLibrary();
    // After a whole archive was unpacked: keeps the verified index of its version, when one came
    // with it, for the next update to fetch only what changed.
    void keepLibraryIndex();
    bool readSignedIndex(archive::LibraryIndex &index, QByteArray &text);
    // The library's folder, made for all users as only administrators may write it; false, the
    // run stopped and why reported, where it cannot be.
    bool makeLibraryDirectory();
    void installVersion(const QString &label, const QString &pluginDir);
    // Writes the file `target` through `write`, which is given where to write its bytes.
    bool placeFile(const std::function<bool(const std::u16string &to)> &write,
                   const QString &target);
    // Counts the files that could not be copied.
    int copyHostFiles(const QString &label);
    bool copyHostFileFromArchive(const QString &source, const QString &target);
    // Whether the file at `target` already holds what `source` or the archive's entry holds.
    static bool sameFile(platform::File &source, const QString &target);
    bool sameAsEntry(int index, const QString &target) const;
    // Whether every script and icon of a version was already in place.
    bool hostFilesUnchanged = true;
    // From the library folder, through a handle whose bytes matched the library's index.
    bool copyHostFileByIndex(const QString &source, const QString &target);
    bool isAuthentic(const QString &path, const QString &what, const QString &name,
                     platform::File &held);
    // True, and the row told as kept, when the download at `path` is older than what is
    // installed and the row may not go back.
    bool keepsNewer(const QString &label, const QString &path);

    const InstallSelection selection;
    const HostTable hosts;
    QStringList cancelled;
    QString downloads;
    QString libraryDir;
    // The library stayed as it was, newer than its download: the scripts and icons in each
    // 3ds Max are its own and stay too.
    bool libraryKept = false;
    const bool forAllUsers;
    bool repairing = false;
    std::function<void(const QString &)> verifiedListener;
    // The verified library archive, open from its check until the last version is installed,
    // and where in it each file lies (by its path in the library, one key for every way of writing
    // it).
    archive::ArchiveHandle libraryArchive;
    QHash<QString, int> libraryEntries;
    DowngradeConsent consent;
    // The index the library was updated to this run, and where in it each file lies.
    QHash<QString, archive::LibraryIndexEntry> updatedEntries;
    SetupReport report;
    ProgressReport progress;
    StopCheck shouldStop;
};
