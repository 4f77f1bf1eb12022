#include "sandbox.h"

#include "download/partialdownload.h"
#include "download/verifiedfileplacer.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {

const QUrl kAddress(QStringLiteral("http://downloads.example/Brixelle_2021x64.dlt"));
const QByteArray kValidator = "\"v1\"";

enum class InTheWay {
    Nothing,
    EarlierFiles, // an earlier run's file and signature under the final names
    FolderForSignature,
    FolderForFile, // with something in it, so that nothing can take its name
    BodyGone,
};

// What a later run finds kept for the address: the validator recorded, empty when nothing.
QByteArray keptValidator()
{
    const std::unique_ptr<PartialDownload> later = PartialDownload::claim(kAddress);
    return later ? later->validator() : QByteArray("(not claimed)");
}

} // namespace

Q_DECLARE_METATYPE(InTheWay)

class VerifiedFilePlacerTest : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
};

void VerifiedFilePlacerTest::place_data()
{
    QTest::addColumn<bool>("kept"); // the body was kept in the partial store, to resume
    QTest::addColumn<InTheWay>("inTheWay");
    QTest::addColumn<bool>("placed");

    QTest::newRow("a kept body, nothing in the way") << true << InTheWay::Nothing << true;
    QTest::newRow("a body of this run only") << false << InTheWay::Nothing << true;
    QTest::newRow("an earlier run's file and signature replaced")
        << true << InTheWay::EarlierFiles << true;
    QTest::newRow("a folder where the signature goes")
        << true << InTheWay::FolderForSignature << false;
    QTest::newRow("a folder where the file goes") << true << InTheWay::FolderForFile << false;
    QTest::newRow("the checked body gone") << true << InTheWay::BodyGone << false;
}

void VerifiedFilePlacerTest::place()
{
    QFETCH(bool, kept);
    QFETCH(InTheWay, inTheWay);
    QFETCH(bool, placed);
    Sandbox sandbox;
    const QByteArray body = "the module's bytes, checked against their signature";
    const QByteArray signature = "untrusted comment: signature\nRWQ...\n";
    const QString target = sandbox.path("downloads/Brixelle_2021x64.dlt");
    const QString signatureFile = target + ".minisig";
    QVERIFY(QDir().mkpath(sandbox.path("downloads")));

    std::unique_ptr<PartialDownload> partial;
    QString bodyPath = target + ".part";
    if (kept) {
        partial = PartialDownload::claim(kAddress);
        QVERIFY(partial);
        bodyPath = partial->bodyPath();
        partial->describe(kValidator, body.size() * 2);
    }
    if (inTheWay != InTheWay::BodyGone)
        writeFile(bodyPath, body);
    if (inTheWay == InTheWay::EarlierFiles) {
        writeFile(target, "an earlier run's file");
        writeFile(signatureFile, "an earlier run's signature");
    }
    if (inTheWay == InTheWay::FolderForSignature)
        QVERIFY(QDir().mkpath(signatureFile));
    if (inTheWay == InTheWay::FolderForFile)
        writeFile(target + "/inside", "in the way");

    QString why;
    QCOMPARE(VerifiedFilePlacer::place(bodyPath, target, signature, partial.get(), why), placed);
    partial.reset(); // held no longer: a later run may claim it
    if (placed) {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(readFile(target), body);
        QCOMPARE(readFile(signatureFile), signature);
        QVERIFY(!QFileInfo::exists(bodyPath));
        // Nothing is left to resume of a file that is whole.
        if (kept)
            QCOMPARE(keptValidator(), QByteArray());
        return;
    }
    QVERIFY(!why.isEmpty());
    // No file under its final name without its signature, and no signature without its file.
    QVERIFY(!QFileInfo(target).isFile());
    QVERIFY(!QFileInfo(signatureFile).isFile());
    if (inTheWay != InTheWay::BodyGone)
        QCOMPARE(readFile(bodyPath), body);
    // What was kept stays for the download to drop or keep, as it ends.
    QCOMPARE(keptValidator(), kValidator);
}

QTEST_GUILESS_MAIN(VerifiedFilePlacerTest)
#include "verifiedfileplacer_test.moc"
