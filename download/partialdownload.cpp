#include "partialdownload.h"

#include "downloaddirectory.h"
#include "platform/files.h"

#include "common/setuplog.h"
#include "platform/directory.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <functional>

#include <atomic>

namespace {

const QString kFolder = QStringLiteral("partial");

std::u16string nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdU16String();
}

// Only ever made inside a private directory that exists: never the directory itself, which
// may be a stand-in that nobody made private (Qt names C:/tmp where Windows gives it none). One
// found there is taken only when it is a folder of this account's, never a link or another
// user's; then no body is kept, and the log says why once.
QString folder()
{
    const QString directory = privateDownloadDirectory();
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return {};
    const QString path = directory + QLatin1Char('/') + kFolder;
    const platform::Directory parent = platform::Directory::open(nativePath(directory));
    const platform::Directory store = parent.child(kFolder.toStdU16String(), true);
    if (store.isOpen() && store.ownerIsTrusted())
        return path;
    static std::atomic_bool told {false};
    if (!told.exchange(true)) {
        setuplog::write(QStringLiteral("%1 is not a folder of this account's own (a link, a file "
                                       "or another user's): no download is kept there to resume")
                            .arg(QDir::toNativeSeparators(path)));
    }
    return {};
}

// The kept files' common path without suffix: one name per address.
QString baseFor(const QUrl &address)
{
    const QString directory = folder();
    if (directory.isEmpty())
        return {};
    // The hash turns an address of any length into 32 hex digits that suit a file name. It covers
    // the whole encoded address, so another query string means another kept body.
    const QByteArray key =
        QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex().left(32);
    return directory + QLatin1Char('/') + QString::fromLatin1(key);
}

// What the ".meta" file says of its body: the server's validator and the whole length. False,
// with both left alone, when it says nothing that a resume could rely on.
bool readDescription(const QString &metaPath, QByteArray &validator, qint64 &total)
{
    QFile meta(metaPath);
    if (!meta.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = meta.read(4096).split('\n');
    if (lines.size() < 2 || lines.at(0).isEmpty())
        return false;
    bool number = false;
    const qint64 length = lines.at(1).toLongLong(&number);
    if (!number || length < 0)
        return false;
    validator = lines.at(0);
    total = length;
    return true;
}

const QString kBody = QStringLiteral(".part");
const QString kMeta = QStringLiteral(".meta");
const QString kLock = QStringLiteral(".lock");

// Removes the kept files of every address whose body nobody holds and `unwanted` says goes.
void removeWhere(const std::function<bool(const QString &base)> &unwanted)
{
    const QString directory = folder();
    if (directory.isEmpty())
        return;
    QSet<QString> bases;
    const QFileInfoList entries = QDir(directory).entryInfoList(
        {QLatin1Char('*') + kBody, QLatin1Char('*') + kMeta, QLatin1Char('*') + kLock},
        QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QFileInfo &entry : entries)
        bases.insert(entry.absoluteFilePath().chopped(5));
    for (const QString &base : qAsConst(bases)) {
        if (!unwanted(base))
            continue;
        const platform::FileLock held = platform::FileLock::tryHold(nativePath(base + kLock));
        if (!held.held())
            continue;
        // As themselves: a link in a file's place is never followed.
        for (const QString &suffix : {kBody, kMeta, kLock})
            platform::removeFile(nativePath(base + suffix));
    }
}

} // namespace

PartialDownload::PartialDownload(const QString &base, platform::FileLock lock)
    : base(base)
    , lock(std::move(lock))
{
    // A body that cannot be resumed is of no use to anyone.
    if (!readDescription(metaPath(), keptValidator, keptTotal))
        platform::removeFile(nativePath(bodyPath()));
}

QString PartialDownload::bodyPathFor(const QUrl &address)
{
    const QString base = baseFor(address);
    return base.isEmpty() ? QString() : base + QStringLiteral(".part");
}

std::unique_ptr<PartialDownload> PartialDownload::claim(const QUrl &address)
{
    const QString base = baseFor(address);
    if (base.isEmpty())
        return nullptr;
    platform::FileLock held =
        platform::FileLock::tryHold(nativePath(base + QStringLiteral(".lock")));
    if (!held.held())
        return nullptr;
    return std::unique_ptr<PartialDownload>(new PartialDownload(base, std::move(held)));
}

qint64 PartialDownload::keptBytes() const
{
    if (keptValidator.isEmpty())
        return 0;
    const QFileInfo body(bodyPath());
    // A link or anything but a plain file is never resumed from.
    if (!body.isFile() || body.isSymLink())
        return 0;
    const qint64 size = body.size();
    // With a total of 1000, a body of 400 bytes gives 400, while one of 1000 or more gives 0, as
    // no rest is left to fetch. A negative total means an unknown length, and the size is taken as
    // it is.
    return keptTotal < 0 || size < keptTotal ? size : 0;
}

void PartialDownload::describe(const QByteArray &validator, qint64 total)
{
    keptValidator = validator;
    keptTotal = total;
    // QSaveFile writes to what a link points at: a link here goes first.
    if (QFileInfo(metaPath()).isSymLink())
        platform::removeFile(nativePath(metaPath()));
    QSaveFile meta(metaPath());
    if (!resumable() || !meta.open(QIODevice::WriteOnly)) {
        QFile::remove(metaPath());
        return;
    }
    meta.write(validator + '\n' + QByteArray::number(total) + '\n');
    if (!meta.commit())
        QFile::remove(metaPath());
}

void PartialDownload::discard()
{
    keptValidator.clear();
    QFile::remove(metaPath());
    QFile::remove(bodyPath());
}

void PartialDownload::removeUnresumable(int days)
{
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-days);
    removeWhere([&before](const QString &base) {
        QByteArray validator;
        qint64 total = -1;
        const QFileInfo body(base + kBody);
        return !body.exists() || body.lastModified().toUTC() < before
            || !readDescription(base + kMeta, validator, total);
    });
}

void PartialDownload::removeAll()
{
    removeWhere([](const QString &) { return true; });
}
