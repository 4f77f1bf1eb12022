#include "libraryplan.h"

#include "archive/entryname.h"
#include "common/localpath.h"
#include "platform/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {
// The largest index read back; a library's index is a few hundred bytes per entry.
constexpr qint64 kMaxIndexBytes = 64 * 1024 * 1024;
} // namespace

QString LibraryPlan::installedIndexName()
{
    return QStringLiteral(".brixelle-index");
}

QString LibraryPlan::entryKey(const QString &path)
{
    QStringList parts = QString(path)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(QLatin1Char('/')).toCaseFolded();
}

QString LibraryPlan::cleanedName(const std::string &storedName)
{
    const std::string stored = storedName.substr(0, storedName.find('\0'));
    return QString::fromStdU16String(archive::cleanEntryName(platform::fromUtf8(stored)));
}

bool LibraryPlan::readInstalled(const QString &libraryDir, archive::LibraryIndex &installed)
{
    QFile file(localPath(libraryDir + QLatin1Char('\\') + installedIndexName()));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIndexBytes)
        return false;
    std::string why;
    return archive::LibraryIndex::parse(file.readAll().toStdString(), installed, why);
}

LibraryPlan LibraryPlan::between(const archive::LibraryIndex &installed,
                                 const archive::LibraryIndex &next, const QString &libraryDir)
{
    QHash<QString, const archive::LibraryIndexEntry *> held;
    for (const archive::LibraryIndexEntry &entry : installed.entries)
        held.insert(entryKey(cleanedName(entry.name)), &entry); // the last of a name wins
    // The last of a name is the one a full unpacking leaves.
    QHash<QString, std::size_t> last;
    for (std::size_t i = 0; i < next.entries.size(); ++i)
        last.insert(entryKey(cleanedName(next.entries[i].name)), i);

    LibraryPlan plan;
    for (std::size_t i = 0; i < next.entries.size(); ++i) {
        const archive::LibraryIndexEntry &entry = next.entries[i];
        const QString name = cleanedName(entry.name);
        const QString key = entryKey(name);
        if (key.isEmpty() || last.value(key) != i)
            continue;
        const archive::LibraryIndexEntry *had = held.value(key);
        const QFileInfo here(localPath(libraryDir + QLatin1Char('\\') + name));
        const bool isDirectory = entry.name.back() == '/' || entry.name.back() == '\\';
        const bool kept = had && had->size == entry.size && had->hash == entry.hash && here.exists()
            && !here.isSymLink()
            && (isDirectory ? here.isDir() : here.isFile() && here.size() == qint64(entry.size));
        if (!kept)
            plan.fetched.push_back(i);
    }
    QSet<QString> droppedKeys;
    for (const archive::LibraryIndexEntry &entry : installed.entries) {
        const QString name = cleanedName(entry.name);
        const QString key = entryKey(name);
        if (!key.isEmpty() && !last.contains(key) && !droppedKeys.contains(key)) {
            droppedKeys.insert(key);
            plan.dropped.append(name);
        }
    }
    return plan;
}
