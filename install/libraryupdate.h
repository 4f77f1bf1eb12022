#pragma once

#include "archive/libraryindex.h"
#include "download/libraryplan.h"

#include <QString>
#include <QStringList>

#include <string>

// Brings the installed library to the version of a verified index from the entries that an
// update fetched (download/librarydelta.h), as one step: every new and changed file is first
// checked against the index and written beside its place as "<name>.brixelle-new", and only
// once all of them are there are they renamed over the old ones, the dropped files removed and
// the new index kept. A note in the library folder (.brixelle-update) says which step a run
// reached, so that the next run undoes a staging cut short (the old library stays as it was)
// or finishes a swap that had begun (the new library is then whole).
class LibraryUpdate
{
public:
    explicit LibraryUpdate(const QString &libraryDir);

    static QString noteName();

    // Finishes or undoes what an earlier run left; false with why when it cannot.
    bool finishInterrupted(QString &why);

    // deltaPath: the delta saved by the download, index: the index it was fetched by, whose
    // signature has been checked. False, with why naming the file and the reason, when an entry
    // disagrees with the index or cannot be written: nothing of the update is then in place.
    bool apply(const QString &deltaPath, const archive::LibraryIndex &index, QString &why);

    // The same step for the files of a whole archive unpacked over the library in place: the
    // names (cleaned, as apply() notes them) are noted before the first of them is written
    // beside its place as stagedName() says; once all are there, finishStaging() swaps them in.
    bool beginStaging(const QStringList &names);
    static std::u16string stagedName(const std::u16string &name);
    bool finishStaging(QString &why);
    // Takes away what was staged and the note: the library stays as it was.
    void discardStaged();

    // Keeps a verified index as the installed version's, once a whole archive was unpacked.
    bool keepIndex(const QByteArray &indexText);
    // A library unpacked from an archive without an index keeps none: the next update fetches
    // every entry.
    void forgetIndex();

    // What the last apply() placed and removed, for the log.
    int placedCount() const { return placed.size(); }
    int removedCount() const { return dropped.size(); }

private:
    QString pathOf(const QString &name) const;
    bool writeNote(const QString &state);
    // Renames every staged file into place, removes the dropped ones, keeps the new index, then
    // the note goes. Repeatable: what a run cut short already did is skipped.
    // Whether every entry of the delta is the index's entry of its name, where and as the index
    // says, its bytes of the index's hash; `order` gets each one's place in the index.
    bool checkEntries(archive::ArchiveReader *reader, int count, const archive::LibraryIndex &index,
                      std::vector<std::size_t> &order, QString &why) const;
    bool swapIn(QString &why);

    const QString libraryDir;
    QStringList placed; // cleaned names of the files and directories staged
    QStringList dropped;
};
