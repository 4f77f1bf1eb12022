// Work on a thread of its own, and its result handed back to the thread that asked for it. Where
// the system gives no thread the process-limit rows of the download and command-line suites
// take the other ways.
#include "common/threadstart.h"

#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <memory>

Q_DECLARE_METATYPE(WithoutThread)

class ThreadStartTest : public QObject
{
    Q_OBJECT

private slots:
    void resultReachesTheReceiversLoop_data();
    void resultReachesTheReceiversLoop();
    void nothingReachesAReceiverThatWent();
};

void ThreadStartTest::resultReachesTheReceiversLoop_data()
{
    QTest::addColumn<WithoutThread>("fallback");
    QTest::newRow("run here without a thread") << WithoutThread::RunHere;
    QTest::newRow("give up without a thread") << WithoutThread::GiveUp;
}

void ThreadStartTest::resultReachesTheReceiversLoop()
{
    QFETCH(WithoutThread, fallback);
    QObject receiver;
    QThread *workedOn = nullptr;
    QThread *handedOn = nullptr;
    std::unique_ptr<int> result;
    QThread *started = runOnOwnThread(
        &receiver,
        [&workedOn] {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            handedOn = QThread::currentThread();
            result = std::make_unique<int>(value);
        },
        fallback);
    QVERIFY(started);
    const QPointer<QThread> thread(started);
    QVERIFY(thread->wait(10000));
    QVERIFY(workedOn && workedOn != QThread::currentThread());
    // Ended, but handed over only when this thread's loop gets to it.
    QVERIFY(!result);
    QTRY_VERIFY(result);
    QCOMPARE(*result, 42);
    QCOMPARE(handedOn, QThread::currentThread());
    QTRY_VERIFY(thread.isNull());
}

void ThreadStartTest::nothingReachesAReceiverThatWent()
{
    auto receiver = std::make_unique<QObject>();
    const auto mayEnd = std::make_shared<QSemaphore>();
    bool handed = false;
    const QPointer<QThread> thread = runOnOwnThread(
        receiver.get(),
        [mayEnd] {
            mayEnd->acquire();
            return true;
        },
        [&handed](bool) { handed = true; }, WithoutThread::GiveUp);
    QVERIFY(thread);
    receiver.reset();
    mayEnd->release();
    QVERIFY(thread->wait(10000));
    // The thread goes by itself, and nothing is handed to the receiver that went.
    QTRY_VERIFY(thread.isNull());
    QVERIFY(!handed);
}

QTEST_GUILESS_MAIN(ThreadStartTest)
#include "threadstart_test.moc"
