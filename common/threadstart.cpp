#include "threadstart.h"

#include <QSemaphore>
#include <QThread>

#include <memory>
#include <vector>

bool startThread(QThread *thread)
{
    thread->start();
    // A short thread may be over by now, which still counts as started.
    return thread->isRunning() || thread->isFinished();
}

bool threadsCanBeHad(int count)
{
    QSemaphore allStarted;
    std::vector<std::unique_ptr<QThread>> threads;
    bool started = true;
    while (started && int(threads.size()) < count) {
        threads.emplace_back(QThread::create([&allStarted] { allStarted.acquire(); }));
        started = startThread(threads.back().get());
    }
    allStarted.release(count);
    for (const auto &thread : threads)
        thread->wait();
    return started;
}

QString noThreadReason()
{
    return QStringLiteral("the system gave no thread to run it on (too many processes)");
}

QThread *threadstart_detail::startOwnThread(QObject *receiver, std::function<void()> work,
                                            std::function<void()> done)
{
    QThread *thread = QThread::create(std::move(work));
    // Both are queued to the caller's thread, in this order: `done` has run before the thread
    // is deleted.
    QObject::connect(thread, &QThread::finished, receiver, std::move(done));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (startThread(thread))
        return thread;
    delete thread;
    return nullptr;
}
