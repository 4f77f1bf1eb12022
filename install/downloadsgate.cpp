/*
 * Passes the list of cancelled files between threads under a mutex; the flags are never reset, so
 * a late wait() returns at once.
 */
#include "downloadsgate.h"

#include <QMutexLocker>

void DownloadsGate::open(const QStringList &cancelled)
{
    const QMutexLocker lock(&mutex);
    cancelledFiles = cancelled;
    opened = true;
    changed.wakeAll();
}

void DownloadsGate::giveUp()
{
    const QMutexLocker lock(&mutex);
    givenUp = true;
    changed.wakeAll();
}

bool DownloadsGate::wait(QStringList &cancelled)
{
    QMutexLocker lock(&mutex);
    // The loop absorbs spurious wake-ups.
    while (!opened && !givenUp)
        changed.wait(&mutex);
    cancelled = cancelledFiles;
    return opened;
}
