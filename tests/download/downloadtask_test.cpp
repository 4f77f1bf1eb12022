#include "sandbox.h"
#include "signedserver.h"
#include "testhttpserver.h"

#include "download/downloadbatch.h"
#include "download/downloaddirectory.h"
#include "download/partialdownload.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using Fault = TestHttpServer::Fault;
Q_DECLARE_METATYPE(TestHttpServer::Fault)

namespace {
const QString kName = QStringLiteral("Brixelle_2021x64.dlt");
constexpr int kKeptBytes = 100000;
} // namespace

// A body kept by an earlier run, and a server that answers the rest as it pleases: the task goes
// on from the kept bytes only where the answer is their rest, starts over where it is the whole
// file, and otherwise fetches the whole file once more, never saving a file made of two.
class DownloadTaskTest : public QObject
{
    Q_OBJECT

private slots:
    void keptBody_data();
    void keptBody();
};

void DownloadTaskTest::keptBody_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("keptDamaged");
    QTest::addColumn<qint64>("totalKeptOff"); // the recorded total, off the file's by this
    QTest::addColumn<int>("requests"); // of the body

    QTest::newRow("the rest, from the kept byte") << Fault::None << false << 0LL << 1;
    QTest::newRow("416 to the range: all of it again") << Fault::RangeRefused << false << 0LL << 2;
    QTest::newRow("the whole body as 206 to the range: taken whole, not after the kept bytes")
        << Fault::RangeFromStart << false << 0LL << 1;
    QTest::newRow("a total other than the one kept: all of it again")
        << Fault::None << false << 1LL << 2;
    QTest::newRow("kept bytes that fail the check: all of it again")
        << Fault::None << true << 0LL << 2;
}

void DownloadTaskTest::keptBody()
{
    QFETCH(Fault, fault);
    QFETCH(bool, keptDamaged);
    QFETCH(qint64, totalKeptOff);
    QFETCH(int, requests);
    Sandbox sandbox;
    TestHttpServer server;
    QByteArray body(300000, 0);
    for (int i = 0; i < body.size(); ++i)
        body[i] = char(i * 7 + i / 251);
    server.route("/" + kName, {200, body, fault, {}});
    server.serve("/" + kName + ".minisig", SignedServer::signatureFor(kName, body));
    const QUrl url(server.baseUrl() + kName);
    {
        const std::unique_ptr<PartialDownload> kept = PartialDownload::claim(url);
        QVERIFY(kept);
        QByteArray keptBytes = body.left(kKeptBytes);
        if (keptDamaged)
            keptBytes[500] = char(keptBytes.at(500) ^ 0x5a);
        writeFile(kept->bodyPath(), keptBytes);
        kept->describe("\"kept\"", body.size() + totalKeptOff);
    }

    DownloadBatch batch;
    QSignalSpy failed(&batch, &DownloadBatch::taskFailed);
    QSignalSpy finished(&batch, &DownloadBatch::finished);
    batch.request(url);
    QVERIFY(finished.wait(15000));
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(1).value<Phrase>().english()));
    QCOMPARE(readFile(downloadedFilePath(kName)), body);
    // The first request asks for the rest, with the kept bytes' validator; any other is whole.
    QCOMPARE(server.ranges,
             QStringList {"/" + kName + " bytes=" + QString::number(kKeptBytes) + "-"});
    QCOMPARE(server.requested.count("/" + kName), requests);
    QCOMPARE(sandbox.logLines().filter("fetched again from the start").size(), requests - 1);
    QVERIFY(!QFileInfo::exists(PartialDownload::bodyPathFor(url)));
}

QTEST_GUILESS_MAIN(DownloadTaskTest)
#include "downloadtask_test.moc"
