#include "partialdownload.h"

#include "downloaddirectory.h"

#include "common/setuplog.h"
#include "platform/directory.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QByteArray key =
        QCryptographicHash::hash(address.toEncoded(), QCryptographicHash::Sha256).toHex().left(32);
    return directory + QLatin1Char('/') + QString::fromLatin1(key);
}

} // namespace

PartialDownload::PartialDownload(const QString &base, platform::FileLock lock)
    : base(base)
    , lock(std::move(lock))
{
    QFile meta(metaPath());
    if (!meta.open(QIODevice::ReadOnly))
        return;
    const QList<QByteArray> lines = meta.readAll().split('\n');
    if (lines.size() >= 2) {
        keptValidator = lines.at(0);
        bool number = false;
        keptTotal = lines.at(1).toLongLong(&number);
        if (!number)
            keptValidator.clear();
    }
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
    return keptTotal < 0 || size < keptTotal ? size : 0;
}

void PartialDownload::describe(const QByteArray &validator, qint64 total)
{
    keptValidator = validator;
    keptTotal = total;
    QSaveFile meta(metaPath());
    if (validator.isEmpty() || !meta.open(QIODevice::WriteOnly)) {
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

void PartialDownload::removeOlderThan(int days)
{
    const QString directory = folder();
    if (directory.isEmpty())
        return;
    const QDateTime before = QDateTime::currentDateTimeUtc().addDays(-days);
    const QFileInfoList locks =
        QDir(directory).entryInfoList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &lockFile : locks) {
        const QString base = lockFile.absoluteFilePath().chopped(5);
        const QFileInfo body(base + QStringLiteral(".part"));
        if (body.exists() && body.lastModified().toUTC() >= before)
            continue;
        const platform::FileLock held =
            platform::FileLock::tryHold(nativePath(lockFile.absoluteFilePath()));
        if (!held.held())
            continue;
        QFile::remove(base + QStringLiteral(".part"));
        QFile::remove(base + QStringLiteral(".meta"));
        QFile::remove(lockFile.absoluteFilePath());
    }
}
