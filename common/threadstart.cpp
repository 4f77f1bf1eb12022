/*
 * Starts a QThread and tells from its state whether the start took effect.
 */
#include "threadstart.h"

#include <QThread>

bool startThread(QThread *thread)
{
    thread->start();
    // A short thread may be over by now, which still counts as started.
    return thread->isRunning() || thread->isFinished();
}

QString noThreadReason()
{
    return QStringLiteral("the system gave no thread to run it on (too many processes)");
}
