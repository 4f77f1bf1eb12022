#include "modalanswer.h"
#include "processlimit.h"
#include "sandbox.h"
#include "signedserver.h"
#include "testhttpserver.h"
#include "website.h"

#include "download/downloaddirectory.h"
#include "download/partialdownload.h"
#include "download/runfolder.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "tests/support/links.h"
#include "tests/support/systemproxy.h"
#include "tests/support/wine.h"
#include "window/downloadmanager.h"
#include "window/downloadprocesswidget.h"
#include "window/downloadwidget.h"
#include "window/proxylogindialog.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using Fault = TestHttpServer::Fault;
using Route = TestHttpServer::Route;

namespace {

// Makes a body whose content depends on position, so that lost, repeated or swapped parts show up
// in a comparison. The factor 7 alone would repeat every 256 bytes; the term i / 251 shifts the
// pattern so that blocks of that size differ. With seed 'a' (97), byte 0 is 97, byte 1 is 104 and
// byte 251 is 97 + 1757 + 1 = 1855, which is 63 as a byte. The products are of type int, which
// suits bodies of some megabytes but overflows past about 300 million bytes.
QByteArray payload(int size, char seed)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// Serves a body with its real signature beside it.
void serveSigned(TestHttpServer &server, const QString &path, const QByteArray &body)
{
    // The signature is made for the bare file name, not for the path: "/a.bin" is signed as
    // "a.bin". The path must keep its leading slash, as it is also the key under which the server
    // records requests.
    server.serve(path, body);
    server.serve(path + ".minisig",
                 SignedServer::signatureFor(path.mid(path.lastIndexOf('/') + 1), body));
}

// Runs the dialog's downloads to their end and checks that finished() came exactly once.
void waitForFinished(QSignalSpy &finished)
{
    // A failed check here returns from this helper only, so the calling test goes on to its own
    // checks and may report further failures.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
    // The event loop keeps running for another 100 ms, so a second finished() sent just after the
    // first is still counted by the next check.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);
}

} // namespace

class DownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void percentage_data();
    void percentage();
    void bar_data();
    void bar();
    void filesAndSignaturesArriveWhole();
    void oneAtATimeInOrder();
    void tenAtMostOnSixteenProcessors();
    void waitingUrlQueuedOnce();
    void newestRowOnTop();
    void faults_data();
    void faults();
    void realServers_data();
    void realServers();
    void redirectsOfFilesAtOnce_data();
    void redirectsOfFilesAtOnce();
    void everyRowOfABadCertificateSaysWhy_data();
    void everyRowOfABadCertificateSaysWhy();
    void compressedResponsesRefusedWithBoundedMemory_data();
    void compressedResponsesRefusedWithBoundedMemory();
    void windowAsksForAProxysPasswordOncePerRun();
    void cancel_data();
    void cancel();
    void bodyPastThreeGigabytesSavedWithBoundedMemory();
    void dialogGoneWhileDownloading();
    void nothingPlantedInThePartialStoreIsWrittenThrough_data();
    void nothingPlantedInThePartialStoreIsWrittenThrough();
    void bodiesThatCannotBeResumedAreNotKept();
    void keptBodiesThatCannotBeResumedGoAtTheNextRun_data();
    void keptBodiesThatCannotBeResumedGoAtTheNextRun();
    void setupsAtOnceKeepTheirOwnDownloads();
    void dialogUnderAProcessLimit_data();
    void dialogUnderAProcessLimit();
    void endedRunsLeaveNoFolder();
    void endedRunThatIsALinkIsNotFollowed();
    void locksThatNobodyHoldsAreEnded();
};

// The text has two decimals and no percent sign, and it is empty as long as the total is not
// positive. That covers both 0, where a division would fail, and -1, which Qt reports when the
// server gives no length.
void DownloadTest::percentage_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 of 8") << qint64(1) << qint64(8) << "12.50";
    QTest::newRow("8 of 8") << qint64(8) << qint64(8) << "100.00";
    QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "33.33";
    QTest::newRow("total 0, before any report") << qint64(0) << qint64(0) << "";
    QTest::newRow("total unknown") << qint64(5000) << qint64(-1) << "";
}

void DownloadTest::percentage()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(DownloadWidget::percentageText(received, total), text);
}

// The expected widths leave three pixels of the widget unfilled and round up: 203 pixels have room
// for 200, and half of that is 100; 103 have room for 100, and a third of that is 33.3, hence 34.
// A total of 0 or -1 gives an empty bar, even when bytes have already arrived.
void DownloadTest::bar_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("filled");
    QTest::newRow("203 wide at half") << qint64(1) << qint64(2) << 203 << 100;
    QTest::newRow("103 wide at a third") << qint64(1) << qint64(3) << 103 << 34;
    QTest::newRow("complete") << qint64(8) << qint64(8) << 203 << 200;
    QTest::newRow("nothing yet") << qint64(0) << qint64(8) << 203 << 0;
    QTest::newRow("total 0") << qint64(0) << qint64(0) << 203 << 0;
    QTest::newRow("total unknown") << qint64(100) << qint64(-1) << 203 << 0;
}

// Checks the same number twice: once from the static calculation and once by counting pixels of
// the painted widget, so that the painting cannot drift from the calculation.
void DownloadTest::bar()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, width);
    QFETCH(int, filled);
    QCOMPARE(DownloadProcessWidget::filledWidth(received, total, width), filled);

    // What is painted: a light grey (antialiased) outline and the green fill inside it.
    DownloadProcessWidget widget;
    widget.resize(width, 8);
    widget.onDownload(received, total);
    const QImage painted = widget.grab().toImage();
    // The middle of the top row belongs to the outline alone. Equal red, green and blue make it a
    // grey, and a value of at least 0xC0 (192 of 255) makes it a light one, which leaves room for
    // antialiasing to change the exact shade.
    const QColor outline = painted.pixelColor(width / 2, 0);
    QVERIFY(outline.red() == outline.green() && outline.green() == outline.blue());
    QVERIFY(outline.red() >= 0xC0);
    int green = 0;
    // Row 4 lies halfway down the 8 pixel bar, away from the outline's top and bottom. Only pixels
    // of exactly the fill colour count, so a blended edge would make the sum too small. Image and
    // widget coordinates agree only at a device pixel ratio of 1.
    for (int x = 0; x < width; ++x)
        green += painted.pixelColor(x, 4) == QColor(Qt::darkGreen) ? 1 : 0;
    QCOMPARE(green, filled);
}

void DownloadTest::filesAndSignaturesArriveWhole()
{
    Sandbox sandbox;
    // The odd 17 bytes keep the size off any round block size, so a last, partly filled block has
    // to be written too.
    const QByteArray archive = payload(3 * 1024 * 1024 + 17, 'a');
    const QByteArray module = payload(70000, 'm');
    const QByteArray archiveSignature = SignedServer::signatureFor("home.zip", archive);
    const QByteArray moduleSignature = SignedServer::signatureFor("Brixelle_2020x64.dlt", module);
    writeFile(sandbox.path("server/homedir/home.zip"), archive);
    writeFile(sandbox.path("server/homedir/home.zip.minisig"), archiveSignature);
    writeFile(sandbox.path("server/homedir/plugins/Brixelle_2020x64.dlt"), module);
    writeFile(sandbox.path("server/homedir/plugins/Brixelle_2020x64.dlt.minisig"), moduleSignature);
    // An earlier run's files of the same names must be replaced.
    writeFile(downloadedFilePath("home.zip"), "stale");
    writeFile(signaturePath(downloadedFilePath("home.zip")), "stale signature");

    TestHttpServer server;
    server.serveFiles(sandbox.path("server"));
    const QString base = server.baseUrl() + "homedir/";

    DownloadManager dialog(nullptr);
    // The spies are connected before the first request, so no signal can come before they listen.
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    QSignalSpy downloaded(&dialog, &DownloadManager::downloaded);
    dialog.requestDownload(QUrl(base + "plugins/Brixelle_2020x64.dlt"));
    dialog.requestDownload(QUrl(base + "home.zip"));
    waitForFinished(finished);

    QCOMPARE(readFile(downloadedFilePath("home.zip")), archive);
    QCOMPARE(readFile(signaturePath(downloadedFilePath("home.zip"))), archiveSignature);
    QCOMPARE(readFile(downloadedFilePath("Brixelle_2020x64.dlt")), module);
    QCOMPARE(readFile(signaturePath(downloadedFilePath("Brixelle_2020x64.dlt"))), moduleSignature);
    // Nothing of a download is left under a name other than its own and its signature's.
    QCOMPARE(QDir(downloadDirectory()).entryList(QDir::Files).size(), 4);
    QCOMPARE(downloaded.count(), 2);
    // The two downloads may end in either order, so the reported paths are sorted before they are
    // compared.
    QStringList paths {downloaded.at(0).at(0).toString(), downloaded.at(1).at(0).toString()};
    paths.sort();
    QCOMPARE(
        paths,
        (QStringList {downloadedFilePath("Brixelle_2020x64.dlt"), downloadedFilePath("home.zip")}));
    // Below the user's private temporary directory (the platform suite checks that it is).
    QVERIFY(downloadDirectory().startsWith(privateDownloadDirectory() + '/'));
    QVERIFY(!dialog.isVisible());
}

// With a limit of one, the server's list of requests shows the whole order: the signature of a
// file comes before its body, and a file is complete before the next one begins, in the order in
// which they were requested.
void DownloadTest::oneAtATimeInOrder()
{
    Sandbox sandbox;
    TestHttpServer server;
    // The delay keeps the first download running long enough for the checks on running and waiting
    // entries to see it.
    server.delayMs = 50;
    for (const char *name : {"/a.bin", "/b.bin", "/c.bin"}) {
        // The letter after the slash is the seed, so the three bodies differ and a mix-up of files
        // could not pass for the right content.
        serveSigned(server, name, payload(1000, name[1]));
    }
    DownloadManager dialog(nullptr, 1);
    QCOMPARE(dialog.parallelLimit(), 1);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (const char *name : {"a.bin", "b.bin", "c.bin"})
        dialog.requestDownload(QUrl(server.baseUrl() + name));
    // The first starts once the system's proxy settings are known.
    QTRY_COMPARE(dialog.runningRows().size(), 1);
    QCOMPARE(dialog.waitingUrls().size(), 2);
    waitForFinished(finished);
    // The server's list is compared as a whole, so an additional, missing or repeated request
    // fails as well as a wrong order.
    QCOMPARE(server.requested,
             (QStringList {"/a.bin.minisig", "/a.bin", "/b.bin.minisig", "/b.bin", "/c.bin.minisig",
                           "/c.bin"}));
    QCOMPARE(server.maxConcurrent, 1);
}

// The limit follows the number of processors given to the constructor but stops at 10, so 16 files
// leave six waiting at first. Both the rows in the window and the connections counted by the
// server have to reach that number.
void DownloadTest::tenAtMostOnSixteenProcessors()
{
    Sandbox sandbox;
    // Qt opens at most six HTTP connections to one host and port at a time. A single port would
    // therefore hide a limit of 10, while three ports allow up to 18.
    TestHttpServer server(3); // three ports: the client's own per-host limit does not interfere
    server.delayMs = 300;
    DownloadManager dialog(nullptr, 16);
    QCOMPARE(dialog.parallelLimit(), 10);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (int i = 0; i < 16; ++i) {
        const QString name = QString("/f%1.bin").arg(i);
        serveSigned(server, name, payload(2000, char(i)));
        // The base URL ends in a slash, so the one at the start of the name is cut off: "/f3.bin"
        // becomes "f3.bin".
        dialog.requestDownload(QUrl(server.baseUrl(i) + name.mid(1)));
    }
    QTRY_COMPARE(dialog.runningRows().size(), 10);
    waitForFinished(finished);
    QCOMPARE(server.maxConcurrent, 10);
    // Sixteen files make 32 requests and 32 files on the disk, as each body has its signature.
    QCOMPARE(server.requested.size(), 32);
    QCOMPARE(QDir(downloadDirectory()).entryList(QDir::Files).size(), 32);
}

void DownloadTest::waitingUrlQueuedOnce()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = 50;
    serveSigned(server, "/busy.bin", "busy");
    serveSigned(server, "/twice.bin", "twice");
    // A limit of one keeps the second URL waiting while the first runs, so both states can be
    // tested in one go.
    DownloadManager dialog(nullptr, 1);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "busy.bin"));
    dialog.requestDownload(QUrl(server.baseUrl() + "twice.bin"));
    dialog.requestDownload(QUrl(server.baseUrl() + "twice.bin"));
    // Until the first download has started, it is itself among the waiting URLs. The retry lets it
    // move to running, which leaves the one entry for the URL requested twice.
    QTRY_COMPARE(dialog.waitingUrls().size(), 1);
    // Nor is a URL that is running: a second download would remove what the first saves.
    dialog.requestDownload(QUrl(server.baseUrl() + "busy.bin"));
    QCOMPARE(dialog.waitingUrls().size(), 1);
    waitForFinished(finished);
    QCOMPARE(server.requested.count("/twice.bin"), 1);
    QCOMPARE(server.requested.count("/busy.bin"), 1);
}

void DownloadTest::newestRowOnTop()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = 200;
    server.serve("/first.bin", "1");
    server.serve("/second.bin", "2");
    DownloadManager dialog(nullptr, 4);
    dialog.requestDownload(QUrl(server.baseUrl() + "first.bin"));
    dialog.requestDownload(QUrl(server.baseUrl() + "second.bin"));
    QTRY_COMPARE(dialog.runningRows().size(), 2);
    // Item 0 of the layout is shown at the top, so a new row has to be inserted at the front, not
    // appended.
    auto *top = qobject_cast<DownloadWidget *>(dialog.layout()->itemAt(0)->widget());
    QVERIFY(top);
    QCOMPARE(top->fileName(), QString("second.bin"));
    QCOMPARE(top->cancelButton()->text(), QString("Cancel"));
    QCOMPARE(top->cancelButton()->width(), 80);
    QCOMPARE(top->percentageLabel()->width(), 40);
    QCOMPARE(top->bar()->height(), 8);
    QCOMPARE(dialog.windowTitle(), QString("Download"));
    QCOMPARE(dialog.minimumWidth(), 600);
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    ModalAnswers answers({QMessageBox::Ok, QMessageBox::Ok}); // the signatures are missing
    // The spy can be made this late because the checks since the rows appeared do not run the
    // event loop, so neither download can have ended in between.
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    waitForFinished(finished);
}

namespace {
// How the test serves the signature beside the file. Missing has no branch in faults(): no route
// is set for it and the server answers on its own. CutOnce breaks the first transfer of the
// signature, not that of the body.
enum class SignatureRoute { Signed, Missing, Redirected, CutOnce };
}
// These stand outside the unnamed namespace because the macro specializes a Qt template, which has
// to be done in the global namespace. Without them the types could not be used as test columns.
Q_DECLARE_METATYPE(TestHttpServer::Route)
Q_DECLARE_METATYPE(SignatureRoute)

void DownloadTest::faults_data()
{
    QTest::addColumn<TestHttpServer::Route>("file");
    QTest::addColumn<SignatureRoute>("signature");
    QTest::addColumn<QString>("address"); // instead of the server's, when set
    QTest::addColumn<QString>("message"); // part of the one box expected; empty: no box
    QTest::addColumn<int>("requests"); // of the file's body
    QTest::addColumn<QByteArray>("saved"); // what the file holds afterwards; empty: no file
    const QByteArray body = payload(200000, 'x');
    // At 6291456 bytes this stays below the limit of 8388608 that faults() sets, so the resumed
    // download is not refused for its size.
    const QByteArray sixMegabytes = payload(6 << 20, 's');
    using S = SignatureRoute;
    QTest::newRow("not found") << Route {404, "missing", Fault::None, {}} << S::Signed << ""
                               << "Not Found" << 1 << QByteArray();
    // The word "refused" is no address but a marker, which faults() turns into the URL of a port
    // that has just been closed.
    QTest::newRow("connection refused")
        << Route {200, body, Fault::None, {}} << S::Signed << "refused"
        << "Connection refused" << 0 << QByteArray();
    QTest::newRow("reset every time in the middle of the body")
        << Route {200, body, Fault::ResetMidBody, {}} << S::Signed << ""
        << "closed" << 3 << QByteArray();
    QTest::newRow("reset once, then resumed with a range")
        << Route {200, sixMegabytes, Fault::ResetOnce, {}} << S::Signed << ""
        << "" << 2 << sixMegabytes;
    QTest::newRow("body shorter than its length")
        << Route {200, body, Fault::ShortBody, {}} << S::Signed << ""
        << "closed" << 3 << QByteArray();
    // Qt's HTTP reads no further than the announced length: the rest never reaches the task,
    // and the part that does is refused by its signature.
    QTest::newRow("body longer than its length")
        << Route {200, body, Fault::LongBody, {}} << S::Signed << ""
        << "does not match its signature" << 1 << QByteArray();
    QTest::newRow("signature missing") << Route {200, body, Fault::None, {}} << S::Missing << ""
                                       << "Not Found" << 0 << QByteArray();
    QTest::newRow("signature cut once, then fetched again")
        << Route {200, body, Fault::None, {}} << S::CutOnce << ""
        << "" << 1 << body;
    QTest::newRow("signature redirected to where nothing listens")
        << Route {200, body, Fault::None, {}} << S::Redirected << ""
        << "Connection refused" << 0 << QByteArray();
    QTest::newRow("no length given") << Route {200, body, Fault::NoLength, {}} << S::Signed << ""
                                     << "" << 1 << body;
    QTest::newRow("silent server") << Route {200, body, Fault::Silent, {}} << S::Signed << ""
                                   << "stalled" << 1 << QByteArray();
    // Bytes do arrive here, yet the row expects a stall: single bytes must not keep a download
    // alive for ever.
    QTest::newRow("a byte at a time") << Route {200, body, Fault::Drip, {}} << S::Signed << ""
                                      << "stalled" << 1 << QByteArray();
    // The signature is made for an empty body, which does not matter, because the size limit ends
    // the transfer before there is a whole body to check.
    QTest::newRow("endless body stopped by the size limit")
        << Route {200, {}, Fault::Endless, {}} << S::Signed << ""
        << "is larger than a download may be" << 1 << QByteArray();
    QTest::newRow("another scheme")
        << Route {200, body, Fault::None, {}} << S::Signed << "ftp://127.0.0.1:1/"
        << "Only http and https" << 0 << QByteArray();
}

void DownloadTest::faults()
{
    QFETCH(TestHttpServer::Route, file);
    QFETCH(SignatureRoute, signature);
    QFETCH(QString, address);
    QFETCH(QString, message);
    QFETCH(int, requests);
    QFETCH(QByteArray, saved);
    Sandbox sandbox;
    TestHttpServer server;
    QString base = server.baseUrl();
    QTcpServer closed;
    if (address == "refused") {
        closed.listen(QHostAddress::LocalHost);
        base = QString("http://127.0.0.1:%1/").arg(closed.serverPort());
        closed.close();
    } else if (!address.isEmpty()) {
        base = address;
    }
    server.route("/file.bin", file);
    const QByteArray signed_ = SignedServer::signatureFor("file.bin", file.body);
    if (signature == SignatureRoute::Signed)
        server.serve("/file.bin.minisig", signed_);
    else if (signature == SignatureRoute::CutOnce)
        server.route("/file.bin.minisig", {200, signed_, Fault::ResetOnce, {}});
    else if (signature == SignatureRoute::Redirected)
        server.route("/file.bin.minisig",
                     {302, "sig", Fault::None, "http://127.0.0.1:1/elsewhere.minisig"});
    writeFile(downloadedFilePath("file.bin"), "from an earlier run");
    writeFile(signaturePath(downloadedFilePath("file.bin")), "from an earlier run");

    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    // Short where the row is about a stall, so that it ends soon; long elsewhere, so that a busy
    // machine's pause in the transfer is not taken for one, yet shorter than the wait below, so
    // that a transfer that truly hangs is told as a stall with the requests the server saw.
    const bool aboutAStall = file.fault == Fault::Silent || file.fault == Fault::Drip;
    dialog.limits.stallMs = aboutAStall ? 600 : 10000;
    dialog.limits.maxBytes = 8 << 20;
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(base + "file.bin"));
    waitForFinished(finished);
    // A reset that reaches a Wine client while Qt has the socket's notifications off is never
    // told (scripts/wine-reset-probe.sh shows it without Qt); the transfer then ends as a stall.
    // Windows tells it, and the Linux build checks this row whole.
    if (runsUnderWine() && !server.resets.isEmpty() && answers.texts.value(0).contains("stalled"))
        QSKIP(qPrintable("Wine did not tell of a reset the server sent: "
                         + server.resets.join(", ")));
    QVERIFY2(answers.texts.size() == (message.isEmpty() ? 0 : 1),
             qPrintable(answers.texts.join(" | ") + " (asked for: " + server.requested.join(", ")
                        + "; resets: " + server.resets.join(", ") + ")"));
    for (const QString &title : qAsConst(answers.titles))
        QCOMPARE(title, QString("Download"));
    if (!message.isEmpty())
        QVERIFY2(answers.texts.first().contains(message),
                 qPrintable(answers.texts.first() + " (resets: " + server.resets.join(", ") + ")"));
    QCOMPARE(server.requested.count("/file.bin"), requests);
    QCOMPARE(QFile::exists(downloadedFilePath("file.bin")), !saved.isEmpty());
    QCOMPARE(readFile(downloadedFilePath("file.bin")), saved);
    QVERIFY(!QFile::exists(downloadedFilePath("file.bin") + ".part"));
    // A resumed body asks for the rest only.
    if (file.fault == Fault::ResetOnce) {
        QCOMPARE(server.ranges.size(), 1);
        QVERIFY2(server.ranges.first().startsWith("/file.bin bytes="),
                 qPrintable(server.ranges.first()));
        QVERIFY(!server.ranges.first().endsWith("bytes=0-"));
    }
}

void DownloadTest::realServers_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("via"); // a redirect rule of the server's, or none
    QTest::addColumn<QString>("message"); // of the one box; empty: the file arrives
    QTest::addColumn<QString>("answeredBy"); // the server the log names beside the address
    QTest::newRow("https, its certificate trusted") << "https"
                                                    << ""
                                                    << ""
                                                    << "";
    QTest::newRow("https, its authority unknown")
        << "untrusted"
        << ""
        << "file.bin cannot be downloaded: the certificate of 127.0.0.1 is "
           "not trusted."
        << "";
    QTest::newRow("https, its certificate expired") << "expired"
                                                    << ""
                                                    << "the certificate of 127.0.0.1 has expired"
                                                    << "";
    QTest::newRow("https, a certificate for another host")
        << "elsewhere"
        << ""
        << "the certificate of 127.0.0.1 is for another host"
        << "";
    QTest::newRow("http sent on to https") << "http"
                                           << "to-https/"
                                           << ""
                                           << "https";
    // The refusals of redirects name each address once: {SERVER,VIA} stands for its address.
    QTest::newRow("https sent back to http is refused")
        << "https"
        << "to-http/"
        << "file.bin cannot be downloaded: {https,to-http/}file.bin.minisig sends it on to "
           "{http,}file.bin.minisig, which is not encrypted."
        << "";
    QTest::newRow("a server that offers only TLS 1.0")
        << "tls1"
        << ""
        << "file.bin cannot be downloaded: 127.0.0.1 offers no encryption that is safe today"
        << "";
    QTest::newRow("sent on to a file: address")
        << "http"
        << "to-file/"
        << "file.bin cannot be downloaded: {http,to-file/}file.bin.minisig sends it on to "
           "file:///etc/hostname, which is not an http or https address."
        << "";
    QTest::newRow("sent on to an ftp: address")
        << "http"
        << "to-ftp/"
        << "file.bin cannot be downloaded: {http,to-ftp/}file.bin.minisig sends it on to "
           "ftp://127.0.0.1/file.bin, which is not an http or https address."
        << "";
    QTest::newRow("sent on to a data: address")
        << "http"
        << "to-data/"
        << "file.bin cannot be downloaded: {http,to-data/}file.bin.minisig sends it on to data:"
        << "";
    QTest::newRow("a redirect loop") << "http"
                                     << "loop/"
                                     << "do not end"
                                     << "";
    for (const char *code : {"301", "302", "303", "307", "308"})
        QTest::addRow("%s to a relative address", code) << "https" << QString(code) + "/"
                                                        << ""
                                                        << "https";
    QTest::newRow("IPv6's loopback") << "ipv6"
                                     << ""
                                     << ""
                                     << "";
}

// The dialog's downloads from nginx, over TLS and through its redirects.
void DownloadTest::realServers()
{
    QFETCH(QString, server);
    QFETCH(QString, via);
    QFETCH(QString, message);
    QFETCH(QString, answeredBy);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    if (!site.has(server))
        QSKIP("this machine has no IPv6 loopback");
    Sandbox sandbox;
    const QByteArray body = payload(300000, 'w');
    site.publish("file.bin", body);
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    const QString address = site.address(server, via) + "file.bin";
    dialog.requestDownload(QUrl(address));
    waitForFinished(finished);
    const QString saved = downloadedFilePath("file.bin");
    if (message.isEmpty()) {
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(" | ")));
        QCOMPARE(readFile(saved), body);
        const QString said = sandbox.logLines().filter("downloaded " + address).join('\n');
        QVERIFY2(!said.isEmpty(), qPrintable(sandbox.logLines().join('\n')));
        if (!answeredBy.isEmpty())
            QVERIFY2(said.contains(" (answered by " + site.address(answeredBy) + "file.bin)"),
                     qPrintable(said));
        return;
    }
    static const QRegularExpression placeholder("\\{(\\w+),([^}]*)\\}");
    for (QRegularExpressionMatch found = placeholder.match(message); found.hasMatch();
         found = placeholder.match(message))
        message.replace(found.captured(0), site.address(found.captured(1), found.captured(2)));
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains(message),
             qPrintable(answers.texts.first() + "\nexpected: " + message));
    QVERIFY(!QFile::exists(saved));
    QVERIFY(!QFile::exists(saved + ".part"));
}

void DownloadTest::redirectsOfFilesAtOnce_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("answeredBy");
    QTest::newRow("301 from http to https") << "http"
                                            << "to-https/"
                                            << "https";
    QTest::newRow("relative 302, its page with a length") << "http"
                                                          << "302/"
                                                          << "http";
    QTest::newRow("relative 302, its page in chunks") << "http"
                                                      << "chunked-302/"
                                                      << "http";
    QTest::newRow("relative 301 over https") << "https"
                                             << "301/"
                                             << "https";
}

// nginx keeps the connection of a redirect open for the next request, which may be another
// file's: each file is the final answer's bytes, whatever went over the connection before.
// Sizes on both sides of what Qt holds in one buffer of its own, and one of a single read.
void DownloadTest::redirectsOfFilesAtOnce()
{
    QFETCH(QString, server);
    QFETCH(QString, via);
    QFETCH(QString, answeredBy);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Sandbox sandbox;
    const QMap<QString, QByteArray> files {{"small.bin", payload(70000, 's')},
                                           {"middle.bin", payload(300000, 'm')},
                                           {"large.bin", payload(3 * 1024 * 1024 + 5, 'l')}};
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        site.publish(file.key(), file.value());
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr, int(files.size()));
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (const QString &name : files.keys())
        dialog.requestDownload(QUrl(site.address(server, via) + name));
    waitForFinished(finished);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(" | ")));
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        QCOMPARE(readFile(downloadedFilePath(file.key())), file.value());
        const QString said = sandbox.logLines()
                                 .filter("downloaded " + site.address(server, via) + file.key())
                                 .join('\n');
        QVERIFY2(said.contains(" (answered by " + site.address(answeredBy) + file.key() + ")"),
                 qPrintable(sandbox.logLines().join('\n')));
        // Asked once where it was named and once where it was sent: nothing asked again.
        const QStringList asked = site.transfers().filter("/homedir/" + file.key() + " ");
        QVERIFY2(asked.size() == 2 && asked.filter(QRegularExpression(" 30\\d ")).size() == 1,
                 qPrintable(asked.join('\n')));
    }
}

void DownloadTest::everyRowOfABadCertificateSaysWhy_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("reason");
    QTest::newRow("authority unknown") << "untrusted"
                                       << "the certificate of 127.0.0.1 is not trusted.";
    QTest::newRow("expired") << "expired"
                             << "the certificate of 127.0.0.1 has expired.";
    QTest::newRow("for another host") << "elsewhere"
                                      << "the certificate of 127.0.0.1 is for another host.";
}

// Files at once from a server whose certificate fails: Qt tells the certificate's errors to one
// of the transfers that share a handshake, and each row still says what is wrong.
void DownloadTest::everyRowOfABadCertificateSaysWhy()
{
    QFETCH(QString, server);
    QFETCH(QString, reason);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Sandbox sandbox;
    const QStringList names {"home.zip", "Brixelle_2019x64.dlt", "Brixelle_2021x64.dlt"};
    for (const QString &name : names)
        site.publish(name, payload(100000, name.at(0).toLatin1()));
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (const QString &name : names)
        dialog.requestDownload(QUrl(site.address(server) + name));
    waitForFinished(finished);
    QStringList expected;
    for (const QString &name : names)
        expected << name + " cannot be downloaded: " + reason;
    QStringList told = answers.texts;
    told.sort();
    expected.sort();
    QCOMPARE(told, expected);
}

void DownloadTest::compressedResponsesRefusedWithBoundedMemory_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<bool>("bombedSignature");
    QTest::addColumn<QString>("refused"); // the file the message names as sent compressed
    QTest::newRow("the body") << "gzip-body/" << false << "file.bin";
    QTest::newRow("the signature") << "gzip/" << true << "file.bin.minisig";
}

// A server that sends a body gzip-compressed whatever was asked, 2 MB that inflate to 2 GiB:
// refused as it is, never inflated, in a process of its own whose peak memory is all its own.
void DownloadTest::compressedResponsesRefusedWithBoundedMemory()
{
    QFETCH(QString, via);
    QFETCH(bool, bombedSignature);
    QFETCH(QString, refused);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Sandbox sandbox;
    const QByteArray bomb = site.shared("bomb.gz");
    QVERIFY(bomb.size() > (1 << 20));
    if (bombedSignature) {
        site.publish("file.bin", payload(1000, 'b'));
        writeFile(site.homedir() + "/file.bin.minisig", bomb);
    } else {
        site.publish("file.bin", bomb);
    }
    const QString base = site.address("http", via);
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(BRIXELLE_DOWNLOAD_RUN, {base, "file.bin=0"});
    const bool ended = run.waitForFinished(120000);
    const QString said = QString::fromLocal8Bit(run.readAll());
    // Every check shows what the run said: a failure far from here is read from the log alone.
    QVERIFY2(ended, qPrintable(said));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 1,
             qPrintable(QString("exit %1: %2").arg(run.exitCode()).arg(said)));
    QVERIFY2(said.contains("failed file.bin: file.bin cannot be downloaded: " + base + refused
                           + " sent it encoded as \"gzip\""),
             qPrintable(said));
    QVERIFY2(!said.contains("saved "), qPrintable(said));
    const QRegularExpressionMatch peak = QRegularExpression("peak (\\d+)").match(said);
    QVERIFY2(peak.hasMatch(), qPrintable(said));
    qInfo("peak memory of the run: %llu MB", peak.captured(1).toULongLong() >> 20);
    QVERIFY2(peak.captured(1).toULongLong() < (100ULL << 20),
             qPrintable(QString::number(peak.captured(1).toULongLong() >> 20) + " MB: " + said));
    QVERIFY2(!QFileInfo::exists(PartialDownload::bodyPathFor(QUrl(base + "file.bin"))),
             qPrintable(said));
}

// The system's proxy asks who the downloads are: the window asks the user once, for every
// download of every round of the run, by keyboard.
void DownloadTest::windowAsksForAProxysPasswordOncePerRun()
{
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Sandbox sandbox;
    const SystemProxySetting systemProxy(QUrl(site.proxy()).authority().toStdString());
    // By name: Qt on Windows never sends an address of the loopback through a proxy.
    QUrl base(site.address("http"));
    base.setHost("localhost");
    const QByteArray body = payload(200000, 'p');
    site.publish("one.bin", body);
    site.publish("two.bin", body);
    // Counts the login windows that were answered, over both rounds, so it lives outside the loop.
    int asked = 0;
    QTimer answer;
    // A modal login window runs its own event loop, so the test cannot go on and type by itself.
    // The timer still fires inside that loop and looks for the window every 20 ms; until one is
    // open and has the focus, it does nothing.
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *login = qobject_cast<ProxyLoginDialog *>(QApplication::activeModalWidget());
        if (!login || !login->focusWidget())
            return;
        ++asked;
        // Typed where the focus is: the user name first, then Tab to the password.
        QTest::keyClicks(login->focusWidget(), site.proxyUser());
        QTest::keyClick(login->focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(login->focusWidget(), site.proxyPassword());
        QTest::keyClick(login->focusWidget(), Qt::Key_Return);
        QCOMPARE(login->passwordField()->echoMode(), QLineEdit::Password);
    });
    answer.start(20);
    for (const char *file : {"one.bin", "two.bin"}) {
        ModalAnswers boxes(QList<QMessageBox::StandardButton> {});
        // Each round has a new DownloadManager, so the login has to outlive the window that asked
        // for it.
        DownloadManager dialog(nullptr);
        QSignalSpy finished(&dialog, &DownloadManager::finished);
        dialog.requestDownload(base.resolved(QUrl(file)));
        waitForFinished(finished);
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
        QCOMPARE(readFile(downloadedFilePath(file)), body);
    }
    QCOMPARE(asked, 1);
    // Shows that the second file went through the proxy too. Otherwise the count of one could
    // simply mean that the second round had bypassed it.
    QVERIFY(!site.proxyRequests().filter("GET " + base.toString() + "two.bin").isEmpty());
}

// The first row cancels while the signature's request is still unanswered, so there is one
// request. The second cancels during the body, after two requests, when there is already a partial
// file to remove.
void DownloadTest::cancel_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("requestsBeforeCancel"); // the signature's, and the body's once running
    QTest::addColumn<bool>("bodyArriving"); // cancelled once part of the body is on the disk
    QTest::newRow("a server that has not answered yet")
        << 5000 << Route {200, "slow", Fault::None, {}} << 1 << false;
    QTest::newRow("an endless body") << 0 << Route {200, {}, Fault::Endless, {}} << 2 << true;
}

void DownloadTest::cancel()
{
    QFETCH(int, delayMs);
    QFETCH(Route, route);
    QFETCH(int, requestsBeforeCancel);
    QFETCH(bool, bodyArriving);
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = delayMs;
    server.route("/file.bin", route);
    server.serve("/file.bin.minisig", SignedServer::signatureFor("file.bin", route.body));
    writeFile(downloadedFilePath("file.bin"), "from an earlier run");
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "file.bin"));
    // Waiting for the exact number of requests fixes the stage at which the click comes.
    QTRY_COMPARE(server.requested.size(), requestsBeforeCancel);
    QTRY_VERIFY(!dialog.runningRows().isEmpty());
    const QString kept = PartialDownload::bodyPathFor(QUrl(server.baseUrl() + "file.bin"));
    // The macro evaluates its expression again on each try, so a new QFileInfo reads the current
    // size instead of a cached one.
    if (bodyArriving)
        QTRY_VERIFY(QFileInfo(kept).size() > 0);
    QTest::mouseClick(dialog.runningRows().first()->cancelButton(), Qt::LeftButton);
    waitForFinished(finished);
    // The user asked for the end of this download, so no box may report it as a failure, though
    // finished() still comes.
    QCOMPARE(answers.texts.size(), 0);
    QVERIFY(!QFile::exists(downloadedFilePath("file.bin")));
    // Cancelled by the user: nothing is kept for another run.
    QVERIFY(!QFile::exists(kept));
    QVERIFY(dialog.runningRows().isEmpty());
}

void DownloadTest::bodyPastThreeGigabytesSavedWithBoundedMemory()
{
    Sandbox sandbox;
    // This is 3221237817 bytes, more than the 2147483647 that a signed 32-bit number holds. A size
    // or position kept in an int anywhere on the way would go wrong.
    const qint64 size = (3LL << 30) + 12345;
    // The signature of that many zero bytes, from a sparse file of them.
    QTemporaryDir signing;
    QFile zeros(signing.path() + "/big.bin");
    QVERIFY(zeros.open(QIODevice::WriteOnly) && zeros.resize(size));
    zeros.close();
    QVERIFY(SignedServer::sign(zeros.fileName()));
    TestHttpServer server;
    // The body is left empty and only its size is given, so the test holds no three gigabytes of
    // its own that would spoil the memory measurement.
    server.route("/big.bin", {200, {}, Fault::None, {}, size});
    // The signature is read into memory before the zero file is removed; the download needs
    // nothing more from that folder.
    server.serve("/big.bin.minisig", readFile(zeros.fileName() + ".minisig"));
    zeros.remove();

    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    // A process's peak never falls, so the difference taken after the download is how far it rose
    // above this mark. It is read before the window exists, so the window's own memory counts too.
    const unsigned long long peakBefore = platform::peakResidentBytes();
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "big.bin"));
    // Ten minutes instead of the 15 seconds of waitForFinished(), which a body of this size may
    // well exceed. The size limit is left at its default, which must therefore allow such a body.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 600000);
    QCOMPARE(answers.texts.size(), 0);
    // Saved only once its signature held over every byte; and memory never held the body.
    QCOMPARE(QFileInfo(downloadedFilePath("big.bin")).size(), size);
    // The server's side of it and the sanitizers' bookkeeping count here too.
    const unsigned long long grown = platform::peakResidentBytes() - peakBefore;
    QVERIFY2(grown < (200ULL << 20), qPrintable(QString::number(grown >> 20) + " MB more"));
}

// The window closed while bodies still arrive: nothing is left under a file's name, no crash.
void DownloadTest::dialogGoneWhileDownloading()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.route("/file.bin", {200, {}, Fault::Endless, {}});
    server.serve("/file.bin.minisig", SignedServer::signatureFor("file.bin", {}));
    auto *dialog = new DownloadManager(nullptr);
    dialog->requestDownload(QUrl(server.baseUrl() + "file.bin"));
    // The second request is the one for the body, so the window is deleted during the transfer and
    // not while the signature is still being fetched.
    QTRY_COMPARE(server.requested.size(), 2);
    QTest::qWait(200);
    delete dialog;
    // Gives events that were still queued when the window went away a chance to run, so that a
    // late access to it would show here.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(downloadedFilePath("file.bin")));
    QVERIFY(!QFile::exists(downloadedFilePath("file.bin") + ".part"));
}

namespace {
QString metaPathOf(const QString &bodyPath)
{
    return bodyPath.chopped(5) + ".meta";
}
} // namespace

void DownloadTest::nothingPlantedInThePartialStoreIsWrittenThrough_data()
{
    QTest::addColumn<QString>("planted"); // what stands in the kept files' place
    QTest::newRow("a link in the body's place") << "link at body";
    QTest::newRow("a link in the description's place") << "link at description";
    QTest::newRow("a second name of a file in the body's place") << "second name at body";
    QTest::newRow("a folder in the body's place") << "folder at body";
}

// What another process planted where a body is kept, beside a description that makes it look
// resumable, goes as itself: the download arrives whole and what it pointed at stays as it was.
void DownloadTest::nothingPlantedInThePartialStoreIsWrittenThrough()
{
    QFETCH(QString, planted);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    Sandbox sandbox;
    const QByteArray body = payload(300000, 'p');
    site.publish("file.bin", body);
    const QUrl address(site.address("http") + "file.bin");
    const QString kept = PartialDownload::bodyPathFor(address);
    QVERIFY(!kept.isEmpty());
    const QString meta = metaPathOf(kept);
    const QString target = sandbox.path("elsewhere/precious.txt");
    const QByteArray precious = "what another program keeps here";
    writeFile(target, precious);
    const QByteArray description =
        "\"an etag of the server's\"\n" + QByteArray::number(body.size()) + "\n";
    if (planted == "link at body") {
        writeFile(meta, description);
        if (!links::makeLink(kept.toStdString(), target.toStdString(), false))
            QSKIP("this system makes no link to a file here");
    } else if (planted == "link at description") {
        writeFile(kept, body.left(1000));
        if (!links::makeLink(meta.toStdString(), target.toStdString(), false))
            QSKIP("this system makes no link to a file here");
    } else if (planted == "second name at body") {
        writeFile(meta, description);
        QVERIFY(links::makeSecondName(kept.toStdString(), target.toStdString()));
    } else {
        writeFile(meta, description);
        writeFile(kept + "/inside.txt", "inside");
    }

    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(address);
    waitForFinished(finished);
    QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(" | ")));
    QCOMPARE(readFile(downloadedFilePath("file.bin")), body);
    QCOMPARE(readFile(target), precious);
    QVERIFY(QFileInfo(target).isFile() && !QFileInfo(target).isSymLink());
    QVERIFY(!QFileInfo::exists(kept));
    QVERIFY(!links::isLink(kept.toStdString()));
}

// A server that gives neither an ETag nor a Last-Modified: what arrived before the network
// failed cannot be resumed, so it does not stay.
void DownloadTest::bodiesThatCannotBeResumedAreNotKept()
{
    Sandbox sandbox;
    TestHttpServer server;
    const QByteArray body = payload(200000, 'n');
    server.route("/file.bin", {200, body, Fault::ResetMidBody, {}});
    server.serve("/file.bin.minisig", SignedServer::signatureFor("file.bin", body));
    const QString kept = PartialDownload::bodyPathFor(QUrl(server.baseUrl() + "file.bin"));
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    dialog.limits.stallMs = 10000;
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "file.bin"));
    waitForFinished(finished);
    if (runsUnderWine() && answers.texts.value(0).contains("stalled"))
        QSKIP(qPrintable("Wine did not tell of a reset the server sent: "
                         + server.resets.join(", ")));
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY2(answers.texts.first().contains("closed"), qPrintable(answers.texts.first()));
    QVERIFY(!QFileInfo::exists(kept));
    QVERIFY(!QFileInfo::exists(metaPathOf(kept)));
}

void DownloadTest::keptBodiesThatCannotBeResumedGoAtTheNextRun_data()
{
    QTest::addColumn<QByteArray>("description"); // the .meta's bytes; "none": no .meta at all
    QTest::addColumn<int>("daysOld");
    QTest::addColumn<bool>("stays");
    QTest::newRow("described, an hour old") << QByteArray("\"e\"\n5000\n") << 0 << true;
    QTest::newRow("described, eight days old") << QByteArray("\"e\"\n5000\n") << 8 << false;
    QTest::newRow("no description (a run killed)") << QByteArray("none") << 0 << false;
    QTest::newRow("no validator") << QByteArray("\n5000\n") << 0 << false;
    QTest::newRow("no length") << QByteArray("\"e\"\n-1\n") << 0 << false;
    QTest::newRow("a description cut short") << QByteArray("\"e\"") << 0 << false;
}

// What a run killed in the middle of a body left: the next run's downloads keep only a body that
// can be resumed and is less than a week old.
void DownloadTest::keptBodiesThatCannotBeResumedGoAtTheNextRun()
{
    QFETCH(QByteArray, description);
    QFETCH(int, daysOld);
    QFETCH(bool, stays);
    Sandbox sandbox;
    const QString kept = PartialDownload::bodyPathFor(QUrl("http://127.0.0.1:1/home.zip"));
    QVERIFY(!kept.isEmpty());
    writeFile(kept, payload(3000, 'k'));
    if (description != "none")
        writeFile(metaPathOf(kept), description);
    writeFile(kept.chopped(5) + ".lock", "");
    QFile body(kept);
    QVERIFY(body.open(QIODevice::ReadWrite));
    QVERIFY(body.setFileTime(QDateTime::currentDateTimeUtc().addDays(-daysOld).addSecs(-3600),
                             QFileDevice::FileModificationTime));
    body.close();
    {
        DownloadManager dialog(nullptr);
    }
    QCOMPARE(QFileInfo::exists(kept), stays);
    QCOMPARE(QFileInfo::exists(metaPathOf(kept)), stays && description != "none");
}

namespace {
// Another setup's downloads in a process of its own, with the sandbox's temporary directory.
QProcess *startDownloadRun(const TestHttpServer &server, const QStringList &files)
{
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(BRIXELLE_DOWNLOAD_RUN, QStringList {server.baseUrl()} + files);
    return process;
}

// Folders and locks of runs in the private download directory.
QStringList runEntries()
{
    return QDir(privateDownloadDirectory())
        .entryList({"brixelle-run-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}
} // namespace

void DownloadTest::dialogUnderAProcessLimit_data()
{
    QTest::addColumn<int>("processes");
    for (int processes = 1; processes <= 6; ++processes)
        QTest::addRow("--nproc=%d", processes) << processes;
}

// The window's download dialog under a limit on processes (prlimit --nproc, a container's pids
// limit), run as a user other than root, whom the limit holds: it ends well before the test's
// time-out, with its files saved or a box telling of the thread shortage, never of a stall.
// Linux alone: Windows has no such limit.
void DownloadTest::dialogUnderAProcessLimit()
{
    QFETCH(int, processes);
    if (const QString why = processlimit::unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    Sandbox sandbox;
    TestHttpServer server;
    QStringList files;
    for (const char *name : {"home.zip", "Brixelle_2019x64.dlt", "Brixelle_2021x64.dlt"}) {
        const QByteArray body = payload(300000, name[0]);
        serveSigned(server, QString("/") + name, body);
        files << QString("%1=%2").arg(
            name, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
    }
    const QString program = sandbox.path("download_run");
    QVERIFY(QFile::copy(QStringLiteral(BRIXELLE_DOWNLOAD_RUN), program));
    QVERIFY(processlimit::giveToNobody(sandbox.root()));
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(processlimit::launcher(),
              processlimit::asNobody(processes, program,
                                     QStringList {"--dialog", server.baseUrl()} + files));
    QElapsedTimer took;
    took.start();
    // The server answers on this thread.
    QTRY_VERIFY_WITH_TIMEOUT(run.state() == QProcess::NotRunning, 120000);
    const QString said =
        QString("after %1 s, exit code %2\n").arg(took.elapsed() / 1000.0).arg(run.exitCode())
        + QString::fromLocal8Bit(run.readAll());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(!said.contains("stalled"), qPrintable(said));
    const QStringList boxes = said.split('\n').filter(QRegularExpression("^box: "));
    if (run.exitCode() == 0) {
        QVERIFY2(boxes.isEmpty(), qPrintable(said));
        return;
    }
    QVERIFY2(!boxes.isEmpty(), qPrintable(said));
    for (const QString &box : boxes)
        QVERIFY2(box.contains("the system gave no thread to run it on"), qPrintable(said));
}

// Two setups fetch the same files at the same time: neither deletes, renames or cuts the
// other's, and each leaves nothing behind when it ends.
void DownloadTest::setupsAtOnceKeepTheirOwnDownloads()
{
    Sandbox sandbox;
    TestHttpServer server;
    QStringList files;
    for (const char *name : {"home.zip", "Brixelle_2019x64.dlt", "Brixelle_2021x64.dlt"}) {
        const QByteArray body = payload(2 * 1024 * 1024 + 11, name[0]);
        serveSigned(server, QString("/") + name, body);
        files << QString("%1=%2").arg(
            name, QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
    }
    QVERIFY(!downloadDirectory().isEmpty()); // this process holds a run folder too
    // Whether two runs get in each other's way depends on timing, so the race is repeated 20
    // times.
    for (int round = 0; round < 20; ++round) {
        const std::unique_ptr<QProcess> first(startDownloadRun(server, files));
        const std::unique_ptr<QProcess> second(startDownloadRun(server, files));
        for (QProcess *process : {first.get(), second.get()}) {
            QTRY_VERIFY_WITH_TIMEOUT(process->state() == QProcess::NotRunning, 30000);
            QVERIFY2(process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0,
                     qPrintable(QString("round %1: %2")
                                    .arg(round)
                                    .arg(QString::fromLocal8Bit(process->readAll()))));
        }
        // After each round only this process's own folder and lock may remain. The directory is
        // listed by name, which puts the folder before its lock.
        QCOMPARE(runEntries(),
                 (QStringList {QFileInfo(downloadDirectory()).fileName(),
                               QFileInfo(downloadDirectory()).fileName() + ".lock"}));
    }
}

// A run that was killed leaves its folder; the next run removes it, and never a live run's.
void DownloadTest::endedRunsLeaveNoFolder()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.route("/endless.bin", {200, {}, Fault::Endless, {}});
    server.serve("/endless.bin.minisig", SignedServer::signatureFor("endless.bin", {}));
    serveSigned(server, "/quick.bin", payload(1000, 'q'));
    // The call gives this process a run folder of its own. It stands for the live run that the
    // others must leave alone.
    const QString live = downloadDirectory();
    // The 0 is no real hash; the body does not end and the process is killed before there is
    // anything to compare.
    const std::unique_ptr<QProcess> killed(startDownloadRun(server, {"endless.bin=0"}));
    // Two entries belong to this process and two to the child, so four mean that the child has its
    // folder and its lock.
    QTRY_COMPARE(runEntries().size(), 4);
    killed->kill();
    QTRY_VERIFY(killed->state() == QProcess::NotRunning);
    // The killed process had no chance to clean up. Without this check the removal tested below
    // could be credited to the wrong run.
    QCOMPARE(runEntries().size(), 4);

    const std::unique_ptr<QProcess> next(startDownloadRun(
        server,
        {"quick.bin="
         + QCryptographicHash::hash(payload(1000, 'q'), QCryptographicHash::Sha256).toHex()}));
    QTRY_VERIFY_WITH_TIMEOUT(next->state() == QProcess::NotRunning, 30000);
    QCOMPARE(next->exitCode(), 0);
    QCOMPARE(runEntries(),
             (QStringList {QFileInfo(live).fileName(), QFileInfo(live).fileName() + ".lock"}));
}

// A run folder swapped for a link to a folder elsewhere goes as the link; what it points at stays.
void DownloadTest::endedRunThatIsALinkIsNotFollowed()
{
    Sandbox sandbox;
    const QString elsewhere = sandbox.path("elsewhere");
    writeFile(elsewhere + "/one.txt", "one");
    writeFile(elsewhere + "/two.txt", "two");
    const QString shared = privateDownloadDirectory();
    const QString planted = shared + "/brixelle-run-1-deadbeef";
    if (!links::makeLink(planted.toStdString(), elsewhere.toStdString(), true))
        QSKIP("this system makes no link to a directory here");
    // The empty lock is held by nobody, which marks the planted run as ended and makes the link a
    // candidate for removal.
    writeFile(planted + ".lock", "");
    removeEndedRunFolders(shared);
    QVERIFY(!links::isLink(planted.toStdString()));
    // A removal that went through the link would have emptied this folder, so both files are read
    // back and not merely the folder's existence checked.
    QCOMPARE(readFile(elsewhere + "/one.txt"), QByteArray("one"));
    QCOMPARE(readFile(elsewhere + "/two.txt"), QByteArray("two"));
}

// A run killed between creating its lock and writing anything into it left an empty lock and,
// in other cases, a lock in an older setup's words naming a process that is gone: neither is
// held, so both runs have ended and their folders go, locks included. A lock that another
// process holds stays with its folder, whatever it holds.
void DownloadTest::locksThatNobodyHoldsAreEnded()
{
    Sandbox sandbox;
    const QString shared = privateDownloadDirectory();
    QByteArray olderWords;
    {
        QLockFile lock(sandbox.path("model.lock"));
        QVERIFY(lock.tryLock(0));
        olderWords = readFile(sandbox.path("model.lock"));
    }
    const QString empty = shared + "/brixelle-run-1-00000001";
    const QString older = shared + "/brixelle-run-2-00000002";
    writeFile(empty + "/home.zip.part", "part");
    writeFile(empty + ".lock", "");
    writeFile(older + "/home.zip.part", "part");
    // Only the first line, the process number, is exchanged; the rest stays as Qt wrote it. A text
    // of "1234", a line break and further lines becomes "999999", the same line break and the same
    // further lines.
    writeFile(older + ".lock", "999999" + olderWords.mid(olderWords.indexOf('\n')));
    const QString held = shared + "/brixelle-run-3-00000003";
    writeFile(held + "/home.zip.part", "part");
    // This lock is as empty as the first one. The only difference is that a process will hold it,
    // so the content cannot be what decides.
    writeFile(held + ".lock", "");
    QProcess holder;
    holder.start(QStringLiteral(BRIXELLE_DOWNLOAD_RUN), {"--hold-lock", held + ".lock"});
    // The child's first output is the sign to go on. Removing the folders earlier could find the
    // lock not yet taken and the folder unprotected.
    QVERIFY(holder.waitForReadyRead(30000));

    removeEndedRunFolders(shared);
    for (const QString &ended : {empty, older}) {
        QVERIFY2(!QFileInfo::exists(ended), qPrintable(ended));
        QVERIFY2(!QFileInfo::exists(ended + ".lock"), qPrintable(ended));
    }
    QVERIFY(QFileInfo::exists(held + "/home.zip.part"));
    holder.kill();
    // The system releases the lock when the process ends, so its end is awaited before the second
    // removal. The same folder that had to stay a moment ago now has to go.
    QVERIFY(holder.waitForFinished());
    removeEndedRunFolders(shared);
    QVERIFY(!QFileInfo::exists(held));
}

// Creates the application object and runs the tests. The moc output is included below because a
// class with Q_OBJECT that is defined in a source file needs its generated code in that same file.
QTEST_MAIN(DownloadTest)
#include "download_test.moc"
