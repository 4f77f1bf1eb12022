#include "libraryupdate.h"

#include "archive/archivereader.h"
#include "common/localpath.h"
#include "common/setuplog.h"
#include "download/librarydelta.h"
#include "platform/directory.h"
#include "platform/files.h"
#include "verify/blake2b512.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace {

constexpr char kNoteHeader[] = "brixelle-library-update 1";

QString staged(const QString &path)
{
    return path + QString::fromStdU16String(platform::Directory::replacementName(u""));
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    platform::File file = platform::File::create(path.toStdU16String(), 0);
    return file.isOpen() && file.write(bytes.constData(), static_cast<std::size_t>(bytes.size()))
        && file.flush();
}

QString encoded(const QString &name)
{
    return QString::fromStdString(archive::percentEncoded(name.toStdString()));
}

QString decoded(const QString &text)
{
    std::string bytes;
    return archive::percentDecoded(text.toStdString(), bytes) ? QString::fromStdString(bytes)
                                                              : QString();
}

} // namespace

LibraryUpdate::LibraryUpdate(const QString &libraryDir)
    : libraryDir(libraryDir)
{
}

QString LibraryUpdate::noteName()
{
    return QStringLiteral(".brixelle-update");
}

QString LibraryUpdate::pathOf(const QString &name) const
{
    return localPath(libraryDir + QLatin1Char('\\') + name);
}

bool LibraryUpdate::writeNote(const QString &state)
{
    QByteArray text = QByteArray(kNoteHeader) + '\n' + state.toUtf8() + '\n';
    for (const QString &name : qAsConst(placed))
        text += "place " + encoded(name).toUtf8() + '\n';
    for (const QString &name : qAsConst(dropped))
        text += "drop " + encoded(name).toUtf8() + '\n';
    // Whole or not at all: written beside, then renamed over.
    const QString note = pathOf(noteName());
    return writeWhole(staged(note), text)
        && platform::replaceFile(staged(note).toStdU16String(), note.toStdU16String());
}

bool LibraryUpdate::finishInterrupted(QString &why)
{
    QFile note(pathOf(noteName()));
    if (!note.exists())
        return true;
    if (!note.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("%1 cannot be read: %2").arg(noteName(), note.errorString());
        return false;
    }
    const QList<QByteArray> lines = note.readAll().split('\n');
    note.close();
    placed.clear();
    dropped.clear();
    for (const QByteArray &line : lines) {
        if (line.startsWith("place "))
            placed.append(decoded(QString::fromUtf8(line.mid(6))));
        else if (line.startsWith("drop "))
            dropped.append(decoded(QString::fromUtf8(line.mid(5))));
    }
    placed.removeAll(QString());
    dropped.removeAll(QString());
    if (lines.value(0) != kNoteHeader
        || (lines.value(1) != "staging" && lines.value(1) != "swapping")) {
        why = QStringLiteral("%1 is not a note of this setup").arg(noteName());
        return false;
    }
    if (lines.value(1) == "swapping") {
        setuplog::write(QStringLiteral("finishing the library's update that a run left"));
        return swapIn(why);
    }
    setuplog::write(QStringLiteral("undoing the library's update that a run left unfinished"));
    discardStaged();
    return true;
}

void LibraryUpdate::discardStaged()
{
    for (const QString &name : qAsConst(placed)) {
        const QString path = staged(pathOf(name));
        if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
            platform::removeFile(path.toStdU16String());
    }
    platform::removeFile(staged(pathOf(LibraryPlan::installedIndexName())).toStdU16String());
    platform::removeFile(pathOf(noteName()).toStdU16String());
}

bool LibraryUpdate::apply(const QString &deltaPath, const archive::LibraryIndex &index,
                          QString &why)
{
    archive::LibraryIndex installed;
    LibraryPlan::readInstalled(libraryDir, installed);
    placed.clear();
    dropped = LibraryPlan::between(installed, index, libraryDir).dropped;

    const archive::ArchiveHandle reader(archive::openArchive(deltaPath.toStdU16String()));
    archive::ArchiveEntry counted;
    if (!reader
        || archive::describeEntry(reader.get(), -1, counted) != archive::ArchiveResult::Ok) {
        why =
            QStringLiteral("%1 is refused: it is no archive").arg(QFileInfo(deltaPath).fileName());
        return false;
    }
    // Nothing to place or remove, and the same index: nothing is written.
    if (counted.index == 0 && dropped.isEmpty() && installed == index) {
        setuplog::write(QStringLiteral("the library is up to date"));
        return true;
    }
    // Everything is checked before anything is written.
    std::vector<std::size_t> order;
    if (!checkEntries(reader.get(), counted.index, index, order, why))
        return false;

    // Staged beside, each with the name, folders, times and attributes a full unpacking gives.
    for (int i = 0; i < counted.index; ++i)
        placed.append(LibraryPlan::cleanedName(index.entries[order[std::size_t(i)]].name));
    if (!writeNote(QStringLiteral("staging"))) {
        why = QStringLiteral("%1 cannot be written in %2").arg(noteName(), libraryDir);
        platform::removeFile(staged(pathOf(noteName())).toStdU16String());
        return false;
    }
    archive::setBaseDirectory(reader.get(), libraryDir.toStdU16String());
    for (int i = 0; i < counted.index; ++i) {
        archive::ArchiveEntry entry;
        archive::describeEntry(reader.get(), i, entry);
        const bool isDirectory = entry.attributes & platform::AttributeDirectory;
        const std::u16string target = isDirectory
            ? std::u16string(entry.name)
            : std::u16string(entry.name) + platform::Directory::replacementName(u"");
        const archive::ArchiveResult result = archive::extractEntry(reader.get(), i, target);
        if (result != archive::ArchiveResult::Ok) {
            why = QStringLiteral("%1 could not be unpacked: %2")
                      .arg(placed.value(i),
                           QString::fromStdU16String(archive::lastFailureReason(reader.get())));
            discardStaged();
            return false;
        }
        setuplog::write(QStringLiteral("staged: ") + placed.value(i));
    }
    const QString indexPath = pathOf(LibraryPlan::installedIndexName());
    if (!writeWhole(staged(indexPath), QByteArray::fromStdString(index.toText()))) {
        why = QStringLiteral("the library's update could not be noted in %1").arg(libraryDir);
        discardStaged();
        return false;
    }
    return finishStaging(why);
}

bool LibraryUpdate::checkEntries(archive::ArchiveReader *reader, int count,
                                 const archive::LibraryIndex &index,
                                 std::vector<std::size_t> &order, QString &why) const
{
    // Each of the delta's entries is the index's entry of its name; the last of a name, as a
    // full unpacking keeps that one.
    QHash<QByteArray, std::size_t> byName;
    for (std::size_t i = 0; i < index.entries.size(); ++i)
        byName.insert(QByteArray::fromStdString(index.entries[i].name), i);
    for (int i = 0; i < count; ++i) {
        archive::EntrySpan span;
        const archive::ArchiveResult located = archive::locateEntry(reader, i, span);
        const auto found = byName.constFind(QByteArray::fromStdString(span.storedName));
        const QString name = LibraryPlan::cleanedName(span.storedName);
        if (located != archive::ArchiveResult::Ok || found == byName.cend()
            || span.size != index.entries[found.value()].span
            || span.uncompressedSize != index.entries[found.value()].size) {
            why = QStringLiteral("%1 does not match home.zip: the entry %2 is not where and as "
                                 "the index says")
                      .arg(LibraryDelta::indexName(), name);
            return false;
        }
        order.push_back(found.value());
        const archive::LibraryIndexEntry &expected = index.entries[found.value()];
        if (span.isDirectory)
            continue;
        verify::Blake2b512 hasher;
        bool hashed = hasher.restart();
        const archive::ArchiveResult read = archive::readEntry(
            reader, i, [&hasher, &hashed](const std::uint8_t *data, std::size_t size) {
                hashed = hashed && hasher.update(data, size);
                return hashed;
            });
        archive::LibraryIndexEntry::Hash digest {};
        if (read != archive::ArchiveResult::Ok || !hashed || !hasher.finish(digest)
            || digest != expected.hash) {
            why = QStringLiteral("%1 is refused: its bytes do not match the library's index")
                      .arg(name);
            return false;
        }
    }
    return true;
}

bool LibraryUpdate::beginStaging(const QStringList &names)
{
    placed = names;
    dropped.clear();
    if (writeNote(QStringLiteral("staging")))
        return true;
    platform::removeFile(staged(pathOf(noteName())).toStdU16String());
    return false;
}

std::u16string LibraryUpdate::stagedName(const std::u16string &name)
{
    return name + platform::Directory::replacementName(u"");
}

bool LibraryUpdate::finishStaging(QString &why)
{
    // Every staged file on the disk before the note says that the swap has begun. Windows flushes
    // a whole volume only for administrators; otherwise each file is flushed by itself.
    if (!platform::flushFileSystem(libraryDir.toStdU16String())) {
        for (const QString &name : qAsConst(placed)) {
            const QString path = staged(pathOf(name));
            std::u16string ignored;
            if (QFileInfo(path).isFile())
                platform::File::openOwnFile(path.toStdU16String(), platform::File::WriteMode::Keep,
                                            ignored)
                    .flush();
        }
    }
    if (!writeNote(QStringLiteral("swapping"))) {
        why = QStringLiteral("the library's update could not be noted in %1").arg(libraryDir);
        discardStaged();
        return false;
    }
    setuplog::write(QStringLiteral("library update staged: %1 files").arg(placed.size()));
    return swapIn(why);
}

bool LibraryUpdate::swapIn(QString &why)
{
    int failed = 0;
    for (const QString &name : qAsConst(placed)) {
        const QString path = pathOf(name);
        const QFileInfo incoming(staged(path));
        if (!incoming.isFile())
            continue; // a directory, or placed already by a run cut short
        if (!platform::replaceFile(staged(path).toStdU16String(), path.toStdU16String())) {
            ++failed;
            why = QStringLiteral("%1 could not be put in place").arg(name);
            continue;
        }
        setuplog::write(QStringLiteral("updated: ") + name);
    }
    // Files before the folders that held them; a folder goes only when empty.
    QStringList folders;
    for (const QString &name : qAsConst(dropped)) {
        const QString path = pathOf(name);
        const QFileInfo gone(path);
        if (gone.isDir() && !gone.isSymLink()) {
            folders.append(path);
            continue;
        }
        if ((gone.exists() || gone.isSymLink()) && !platform::removeFile(path.toStdU16String())) {
            ++failed;
            why = QStringLiteral("%1 could not be removed").arg(name);
            continue;
        }
        setuplog::write(QStringLiteral("removed, as the new version dropped it: ") + name);
    }
    std::sort(folders.begin(), folders.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &folder : qAsConst(folders))
        QDir().rmdir(folder);
    if (failed > 0)
        return false;
    const QString indexPath = pathOf(LibraryPlan::installedIndexName());
    if (QFileInfo(staged(indexPath)).isFile()
        && !platform::replaceFile(staged(indexPath).toStdU16String(), indexPath.toStdU16String())) {
        why = QStringLiteral("%1 could not be kept").arg(LibraryPlan::installedIndexName());
        return false;
    }
    platform::flushFileSystem(libraryDir.toStdU16String());
    platform::removeFile(pathOf(noteName()).toStdU16String());
    setuplog::write(QStringLiteral("library update swapped in"));
    return true;
}

bool LibraryUpdate::keepIndex(const QByteArray &indexText)
{
    const QString indexPath = pathOf(LibraryPlan::installedIndexName());
    return writeWhole(staged(indexPath), indexText)
        && platform::replaceFile(staged(indexPath).toStdU16String(), indexPath.toStdU16String());
}

void LibraryUpdate::forgetIndex()
{
    platform::removeFile(pathOf(LibraryPlan::installedIndexName()).toStdU16String());
}
