#include "runfolder.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>

#include <map>
#include <memory>

namespace {

// A folder that was swapped for a link goes as the link; what it points at stays.
void removeFolder(const QString &folder)
{
    platform::removeTree(QDir::toNativeSeparators(folder).toStdU16String());
}

const QString kPrefix = QStringLiteral("brixelle-run-");
const QString kLockSuffix = QStringLiteral(".lock");

// The folders this process made, each held by the lock beside it until the process ends.
class RunFolders
{
public:
    ~RunFolders()
    {
        for (auto &[folder, lock] : locks) {
            removeFolder(folder);
            // A directory removed meanwhile took the lock file with it: nothing left to unlock.
            if (QFileInfo::exists(folder + kLockSuffix))
                lock->unlock();
            else
                lock.release();
        }
    }

    QString folderIn(const QString &directory)
    {
        const QMutexLocker locker(&mutex);
        const QString folder = directory + QLatin1Char('/') + kPrefix + token;
        if (locks.count(folder))
            return QDir(folder).exists() || QDir().mkdir(folder) ? folder : QString();
        removeEnded(directory);
        // The lock comes first: a folder without a live lock beside it is an ended run's.
        auto lock = std::make_unique<QLockFile>(folder + kLockSuffix);
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0) || !QDir().mkdir(folder))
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
            // Without an age limit, only a lock whose process is gone counts as stale.
            QLockFile lock(lockFile.absoluteFilePath());
            lock.setStaleLockTime(0);
            if (lock.tryLock(0)) {
                removeFolder(folder);
                lock.unlock();
            }
        }
    }

    QMutex mutex;
    const QString token = QStringLiteral("%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    std::map<QString, std::unique_ptr<QLockFile>> locks;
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
