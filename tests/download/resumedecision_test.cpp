#include "download/resumedecision.h"

#include <QTest>

using Action = ResumeDecision::Action;
Q_DECLARE_METATYPE(ResumeDecision::Action)

class ResumeDecisionTest : public QObject
{
    Q_OBJECT

private slots:
    void decide_data();
    void decide();
};

void ResumeDecisionTest::decide_data()
{
    // What is kept: bytes on disk (asked for again from there), and what was recorded of them.
    QTest::addColumn<qint64>("keptBytes");
    QTest::addColumn<QByteArray>("keptValidator");
    QTest::addColumn<qint64>("keptTotal");
    // The answer.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentRange");
    QTest::addColumn<qint64>("contentLength");
    QTest::addColumn<QByteArray>("etag");
    QTest::addColumn<QByteArray>("lastModified");
    // The decision.
    QTest::addColumn<Action>("action");
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("total");
    // What is recorded beside the body: empty where the answer describes no file, or names none.
    QTest::addColumn<QByteArray>("recorded");
    QTest::addColumn<bool>("keepable");
    QTest::addColumn<QString>("reason"); // part of it; empty where nothing is refused

    const QByteArray v1 = "\"v1\"";
    const QByteArray v2 = "\"v2\"";
    const QByteArray date = "Mon, 04 Jan 2027 10:00:00 GMT";
    const QByteArray none;

    QTest::newRow("nothing kept: the whole file, named and measured")
        << 0LL << none << -1LL << 200 << none << 1000LL << v1 << date << Action::StartOver << 0LL
        << 1000LL << v1 << true << QString();
    QTest::newRow("nothing kept: the date names the file where no ETag does")
        << 0LL << none << -1LL << 200 << none << 1000LL << none << date << Action::StartOver << 0LL
        << 1000LL << date << true << QString();
    QTest::newRow("nothing kept: no validator, so nothing a later run could resume")
        << 0LL << none << -1LL << 200 << none << 1000LL << none << none << Action::StartOver << 0LL
        << 1000LL << none << false << QString();
    QTest::newRow("nothing kept: unknown length, so nothing a later run could resume")
        << 0LL << none << -1LL << 200 << none << -1LL << v1 << none << Action::StartOver << 0LL
        << -1LL << v1 << false << QString();
    QTest::newRow("nothing kept: an error page describes no file")
        << 0LL << none << -1LL << 404 << none << 120LL << v1 << none << Action::StartOver << 0LL
        << 120LL << none << false << QString();

    QTest::newRow("206 from the kept byte")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-999/1000") << 600LL << v1 << none
        << Action::ContinueFrom << 400LL << 1000LL << v1 << true << QString();
    QTest::newRow("206 from the kept byte, sent without a length")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-999/1000") << -1LL << v1 << none
        << Action::ContinueFrom << 400LL << 1000LL << v1 << true << QString();
    QTest::newRow("206 from the kept byte, the server not knowing the whole length")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-999/*") << -1LL << v1 << none
        << Action::ContinueFrom << 400LL << -1LL << v1 << false << QString();
    QTest::newRow("206 from the kept byte, no validator sent: If-Range vouched, not kept again")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-999/1000") << 600LL << none << none
        << Action::ContinueFrom << 400LL << 1000LL << none << false << QString();
    QTest::newRow("206 from the kept byte of a body this run began, nothing recorded")
        << 400LL << none << -1LL << 206 << QByteArray("bytes 400-999/1000") << 600LL << none << none
        << Action::ContinueFrom << 400LL << 1000LL << none << false << QString();
    QTest::newRow("206 from another byte")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 200-999/1000") << 800LL << v1 << none
        << Action::Refuse << 0LL << -1LL << none << false << "from byte 200, not from byte 400";
    QTest::newRow("206 of the whole file: as good as a 200")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 0-999/1000") << 1000LL << v2 << none
        << Action::StartOver << 0LL << 1000LL << v2 << true << QString();
    QTest::newRow("206 from byte 0 that stops short")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 0-499/1000") << 500LL << v1 << none
        << Action::Refuse << 0LL << -1LL << none << false << "from byte 0, not from byte 400";
    QTest::newRow("206 with a different total")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-1199/1200") << 800LL << v1 << none
        << Action::Refuse << 0LL << -1LL << none << false << "1200 bytes long, not 1000";
    QTest::newRow("206 that stops short of the end")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-599/1000") << 200LL << v1 << none
        << Action::Refuse << 0LL << -1LL << none << false << "does not run to its end";
    QTest::newRow("206 with a validator that changed")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-999/1000") << 600LL << v2 << none
        << Action::Refuse << 0LL << -1LL << none << false << "changed on the server";
    QTest::newRow("206 without a Content-Range")
        << 400LL << v1 << 1000LL << 206 << none << 600LL << v1 << none << Action::Refuse << 0LL
        << -1LL << none << false << "without saying which part";
    QTest::newRow("206 with a range that ends before it begins")
        << 400LL << v1 << 1000LL << 206 << QByteArray("bytes 400-300/1000") << 600LL << v1 << none
        << Action::Refuse << 0LL << -1LL << none << false << "without saying which part";

    QTest::newRow("200 after a Range: the changed file, whole")
        << 400LL << v1 << 1000LL << 200 << none << 1200LL << v2 << none << Action::StartOver << 0LL
        << 1200LL << v2 << true << QString();
    QTest::newRow("416 after a Range")
        << 400LL << v1 << 1000LL << 416 << QByteArray("bytes */300") << 0LL << none << none
        << Action::Refuse << 0LL << -1LL << none << false << "no byte 400";
    QTest::newRow("an error page after a Range")
        << 400LL << v1 << 1000LL << 503 << none << 90LL << none << none << Action::StartOver << 0LL
        << 90LL << none << false << QString();
}

void ResumeDecisionTest::decide()
{
    QFETCH(qint64, keptBytes);
    QFETCH(QByteArray, keptValidator);
    QFETCH(qint64, keptTotal);
    QFETCH(int, status);
    QFETCH(QByteArray, contentRange);
    QFETCH(qint64, contentLength);
    QFETCH(QByteArray, etag);
    QFETCH(QByteArray, lastModified);
    QFETCH(Action, action);
    QFETCH(qint64, from);
    QFETCH(qint64, total);
    QFETCH(QByteArray, recorded);
    QFETCH(bool, keepable);
    QFETCH(QString, reason);

    const ResumeDecision decision =
        ResumeDecision::decide({keptBytes, keptValidator, keptTotal},
                               {status, contentRange, contentLength, etag, lastModified});
    QCOMPARE(decision.action(), action);
    QCOMPARE(decision.from(), from);
    QCOMPARE(decision.total(), total);
    QCOMPARE(decision.keepable(), keepable);
    QCOMPARE(decision.describesFile() ? decision.validator() : QByteArray(), recorded);
    if (reason.isEmpty())
        QVERIFY2(decision.reason().isEmpty(), qPrintable(decision.reason()));
    else
        QVERIFY2(decision.reason().contains(reason), qPrintable(decision.reason()));
}

QTEST_GUILESS_MAIN(ResumeDecisionTest)
#include "resumedecision_test.moc"
