#include "runfolder.h"

#include "platform/filelock.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

#include <map>

namespace {

std::u16string nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdU16String();
}

// Only a folder this account made goes: one swapped for a link, or another user's, stays whole,
// and so does its lock. The lock goes last, while still held, so that a folder never outlives
// the lock that tells it is ended.
void removeFolderAndLock(const QString &folder, const QString &lockFile)
{
    if (platform::removeOwnTree(nativePath(folder)) == 0)
        platform::removeFile(nativePath(lockFile));
}

const QString kPrefix = QStringLiteral("brixelle-run-");
const QString kLockSuffix = QStringLiteral(".lock");

// The folders this process made, each held by the lock beside it until the process ends.
class RunFolders
{
public:
    ~RunFolders()
    {
        for (auto &[folder, lock] : locks)
            removeFolderAndLock(folder, folder + kLockSuffix);
    }

    QString folderIn(const QString &directory)
    {
        const QMutexLocker locker(&mutex);
        const QString folder = directory + QLatin1Char('/') + kPrefix + token;
        if (locks.count(folder))
            return QDir(folder).exists() || QDir().mkdir(folder) ? folder : QString();
        removeEnded(directory);
        // The lock comes first: a folder without a held lock beside it is an ended run's.
        platform::FileLock lock = platform::FileLock::tryHold(nativePath(folder + kLockSuffix));
        if (!lock.held() || !QDir().mkdir(folder))
            return QString();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        locks.emplace(folder, std::move(lock));
        return folder;
    }

    void removeEndedIn(const QString &directory)
    {
        const QMutexLocker locker(&mutex);
        removeEnded(directory);
    }

private:
    void removeEnded(const QString &directory)
    {
        const QFileInfoList lockFiles = QDir(directory).entryInfoList(
            {kPrefix + QLatin1Char('*') + kLockSuffix}, QDir::Files | QDir::Hidden);
        for (const QFileInfo &lockFile : lockFiles) {
            const QString folder = lockFile.absoluteFilePath().chopped(kLockSuffix.size());
            if (locks.count(folder))
                continue;
            // A lock that can be held is no run's any more, whatever it holds: a run killed
            // right after creating it left it empty.
            const platform::FileLock lock =
                platform::FileLock::tryHold(nativePath(lockFile.absoluteFilePath()));
            if (lock.held())
                removeFolderAndLock(folder, lockFile.absoluteFilePath());
        }
    }

    QMutex mutex;
    const QString token = QStringLiteral("%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    std::map<QString, platform::FileLock> locks;
};

RunFolders &runFolders()
{
    static RunFolders folders;
    return folders;
}

} // namespace

QString runFolder(const QString &privateDirectory)
{
    if (privateDirectory.isEmpty())
        return QString();
    return runFolders().folderIn(QDir(privateDirectory).absolutePath());
}

void removeEndedRunFolders(const QString &privateDirectory)
{
    if (!privateDirectory.isEmpty())
        runFolders().removeEndedIn(QDir(privateDirectory).absolutePath());
}
