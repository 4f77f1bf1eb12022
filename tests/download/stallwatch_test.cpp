#include "download/stallwatch.h"

#include <QTest>
#include <QVector>

namespace {

constexpr int kPeriodMs = 1000;
constexpr qint64 kLeastBytes = 1024;

// One thing that happens to a watched transfer: time passes, with the download looking at the
// watch when it asks to be, or held up so that it cannot; bytes come; a request goes out; the
// network's part ends.
struct Step
{
    enum Kind { Wait, Hold, Bytes, Request, Stop };
    Kind kind;
    qint64 amount; // milliseconds or bytes
};
using Steps = QVector<Step>;

// `bytes` every `everyMs`, `times` times.
Steps flow(qint64 bytes, int everyMs, int times)
{
    Steps steps;
    for (int i = 0; i < times; ++i)
        steps << Step {Step::Wait, everyMs} << Step {Step::Bytes, bytes};
    return steps;
}

Steps wait(int ms)
{
    return {{Step::Wait, ms}};
}

} // namespace

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(StallWatch::Blame)

class StallWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void stall_data();
    void stall();
    void blame_data();
    void blame();
};

void StallWatchTest::stall_data()
{
    QTest::addColumn<Steps>("steps"); // after the first request went out at 0 ms
    QTest::addColumn<qint64>("stalledAt"); // ms; -1: never

    QTest::newRow("a steady flow above the least") << flow(200, 100, 50) << -1LL;
    QTest::newRow("exactly the least in each period is enough")
        << wait(500) + Steps {{Step::Bytes, kLeastBytes}} + flow(kLeastBytes, 1000, 5) << -1LL;
    QTest::newRow("a trickle under the least") << flow(100, 100, 50) << 1000LL;
    QTest::newRow("a byte at a time") << flow(1, 10, 500) << 1000LL;
    QTest::newRow("a burst, then silence") << flow(4 << 20, 50, 1) + wait(5000) << 2000LL;
    QTest::newRow("silence from the start") << wait(5000) << 1000LL;
    QTest::newRow("enough for a while, then a trickle")
        << flow(600, 250, 12) + flow(10, 250, 12) << 4000LL;
    // The event loop held up: what came by the late look counts for the period that ended.
    QTest::newRow("a look half a period late, then silence")
        << Steps {{Step::Hold, 1500}, {Step::Bytes, 1500}} + wait(3000) << 2000LL;
    QTest::newRow("a new request gets a whole period")
        << wait(900) + Steps {{Step::Request, 0}} + wait(900) + wait(200) << 1900LL;
    QTest::newRow("no stall once the network's part is over")
        << flow(2000, 500, 2) + Steps {{Step::Stop, 0}} + wait(10000) << -1LL;
}

// The watch is looked at as the download looks at it: when it says its period ends.
void StallWatchTest::stall()
{
    QFETCH(Steps, steps);
    QFETCH(qint64, stalledAt);
    qint64 now = 0;
    StallWatch watch(
        kPeriodMs, kLeastBytes, [&now] { return now; }, [] { return true; });
    watch.begin();
    QCOMPARE(watch.msUntilPeriodEnds(), kPeriodMs);
    qint64 nextLook = now + watch.msUntilPeriodEnds();
    qint64 seenAt = -1;
    for (const Step &step : qAsConst(steps)) {
        if (step.kind == Step::Bytes) {
            watch.count(step.amount);
            continue;
        }
        if (step.kind == Step::Request) {
            watch.begin();
            nextLook = now + watch.msUntilPeriodEnds();
            continue;
        }
        if (step.kind == Step::Stop) {
            watch.stop();
            continue;
        }
        if (step.kind == Step::Hold) {
            now += step.amount;
            continue;
        }
        // A timer that is late wakes at once.
        const qint64 until = now + step.amount;
        while (seenAt < 0) {
            const qint64 wake = qMax(now, nextLook);
            if (wake > until) {
                now = until;
                break;
            }
            now = wake;
            if (watch.stalled())
                seenAt = now;
            else
                nextLook = now + qMax(1, watch.msUntilPeriodEnds());
        }
        if (seenAt >= 0)
            break;
    }
    QCOMPARE(seenAt, stalledAt);
}

void StallWatchTest::blame_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("requestsCanGo");
    QTest::addColumn<StallWatch::Blame>("blame");
    QTest::addColumn<int>("asked"); // whether requests could go was asked this often

    using B = StallWatch::Blame;
    QTest::newRow("the server answered, then went silent") << true << true << B::Server << 0;
    QTest::newRow("the server answered while no thread could be had now")
        << true << false << B::Server << 0;
    QTest::newRow("silence where a request could go out") << false << true << B::Server << 1;
    QTest::newRow("silence before any request was sent") << false << false << B::NoRequest << 1;
}

void StallWatchTest::blame()
{
    QFETCH(bool, answered);
    QFETCH(bool, requestsCanGo);
    QFETCH(StallWatch::Blame, blame);
    QFETCH(int, asked);
    qint64 now = 0;
    int askedCount = 0;
    StallWatch watch(
        kPeriodMs, kLeastBytes, [&now] { return now; },
        [&] {
            ++askedCount;
            return requestsCanGo;
        });
    watch.begin();
    if (answered)
        watch.noteAnswer();
    now += kPeriodMs;
    QVERIFY(watch.stalled());
    QCOMPARE(watch.blame(), blame);
    // Finding out whether a thread can be had starts one: not done where the server answered.
    QCOMPARE(askedCount, asked);
}

QTEST_GUILESS_MAIN(StallWatchTest)
#include "stallwatch_test.moc"
