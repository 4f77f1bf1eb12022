#include "modalanswer.h"
#include "sandbox.h"
#include "testhttpserver.h"

#include "download/downloaddirectory.h"
#include "download/downloadmanager.h"
#include "download/downloadprocesswidget.h"
#include "download/downloadwidget.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>

using Fault = TestHttpServer::Fault;
using Route = TestHttpServer::Route;

namespace {

QByteArray payload(int size, char seed)
{
    QByteArray bytes(size, 0);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(seed + i * 7 + i / 251);
    return bytes;
}

// Runs the dialog's downloads to their end and checks that finished() came exactly once.
void waitForFinished(QSignalSpy &finished)
{
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 15000);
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
    void cancel();
};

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
    const QColor outline = painted.pixelColor(width / 2, 0);
    QVERIFY(outline.red() == outline.green() && outline.green() == outline.blue());
    QVERIFY(outline.red() >= 0xC0);
    int green = 0;
    for (int x = 0; x < width; ++x)
        green += painted.pixelColor(x, 4) == QColor(Qt::darkGreen) ? 1 : 0;
    QCOMPARE(green, filled);
}

void DownloadTest::filesAndSignaturesArriveWhole()
{
    Sandbox sandbox;
    const QByteArray archive = payload(3 * 1024 * 1024 + 17, 'a');
    const QByteArray module = payload(70000, 'm');
    writeFile(sandbox.path("server/homedir/home.zip"), archive);
    writeFile(sandbox.path("server/homedir/home.zip.minisig"), "signature of the archive");
    writeFile(sandbox.path("server/homedir/plugins/Brixelle_2020x64.dlt"), module);
    writeFile(sandbox.path("server/homedir/plugins/Brixelle_2020x64.dlt.minisig"), "module sig");
    // An earlier run's files of the same names must be replaced.
    writeFile(downloadedFilePath("home.zip"), "stale");
    writeFile(signaturePath(downloadedFilePath("home.zip")), "stale signature");

    QProcess server;
    const QString portFile = sandbox.path("port");
    server.start(
        "python3",
        {QString(BRIXELLE_SOURCE_DIR) + "/tools/demo/serve.py", sandbox.path("server"), portFile});
    QTRY_VERIFY(!readFile(portFile).isEmpty());
    const QString base = "http://127.0.0.1:" + readFile(portFile) + "/homedir/";

    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    QSignalSpy downloaded(&dialog, &DownloadManager::downloaded);
    dialog.requestDownload(QUrl(base + "plugins/Brixelle_2020x64.dlt"));
    dialog.requestDownload(QUrl(base + "home.zip"));
    waitForFinished(finished);
    server.kill();
    server.waitForFinished();

    QCOMPARE(readFile(downloadedFilePath("home.zip")), archive);
    QCOMPARE(readFile(signaturePath(downloadedFilePath("home.zip"))),
             QByteArray("signature of the archive"));
    QCOMPARE(readFile(downloadedFilePath("Brixelle_2020x64.dlt")), module);
    QCOMPARE(readFile(signaturePath(downloadedFilePath("Brixelle_2020x64.dlt"))),
             QByteArray("module sig"));
    QCOMPARE(downloaded.count(), 2);
    QStringList paths {downloaded.at(0).at(0).toString(), downloaded.at(1).at(0).toString()};
    paths.sort();
    QCOMPARE(
        paths,
        (QStringList {downloadedFilePath("Brixelle_2020x64.dlt"), downloadedFilePath("home.zip")}));
    // The download directory is private to the user.
    QCOMPARE(QFileInfo(downloadDirectory()).permissions() & 0x0077, QFile::Permissions());
    QVERIFY(!dialog.isVisible());
}

void DownloadTest::oneAtATimeInOrder()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = 50;
    for (const char *name : {"/a.bin", "/b.bin", "/c.bin"}) {
        server.serve(name, payload(1000, name[1]));
        server.serve(QString(name) + ".minisig", "sig");
    }
    DownloadManager dialog(nullptr, 1);
    QCOMPARE(dialog.parallelLimit(), 1);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (const char *name : {"a.bin", "b.bin", "c.bin"})
        dialog.requestDownload(QUrl(server.baseUrl() + name));
    QCOMPARE(dialog.runningRows().size(), 1);
    QCOMPARE(dialog.waitingUrls().size(), 2);
    waitForFinished(finished);
    QCOMPARE(server.requested,
             (QStringList {"/a.bin", "/a.bin.minisig", "/b.bin", "/b.bin.minisig", "/c.bin",
                           "/c.bin.minisig"}));
    QCOMPARE(server.maxConcurrent, 1);
}

void DownloadTest::tenAtMostOnSixteenProcessors()
{
    Sandbox sandbox;
    TestHttpServer server(3); // three ports: the client's own per-host limit does not interfere
    server.delayMs = 300;
    DownloadManager dialog(nullptr, 16);
    QCOMPARE(dialog.parallelLimit(), 10);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    for (int i = 0; i < 16; ++i) {
        const QString name = QString("/f%1.bin").arg(i);
        server.serve(name, payload(2000, char(i)));
        server.serve(name + ".minisig", "sig");
        dialog.requestDownload(QUrl(server.baseUrl(i) + name.mid(1)));
    }
    QCOMPARE(dialog.runningRows().size(), 10);
    waitForFinished(finished);
    QCOMPARE(server.maxConcurrent, 10);
    QCOMPARE(server.requested.size(), 32);
    QCOMPARE(QDir(downloadDirectory()).entryList(QDir::Files).size(), 32);
}

void DownloadTest::waitingUrlQueuedOnce()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = 50;
    server.serve("/busy.bin", "busy");
    server.serve("/busy.bin.minisig", "sig");
    server.serve("/twice.bin", "twice");
    server.serve("/twice.bin.minisig", "sig");
    DownloadManager dialog(nullptr, 1);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "busy.bin"));
    dialog.requestDownload(QUrl(server.baseUrl() + "twice.bin"));
    dialog.requestDownload(QUrl(server.baseUrl() + "twice.bin"));
    QCOMPARE(dialog.waitingUrls().size(), 1);
    // A URL equal to a running one is queued again: only waiting ones are compared.
    dialog.requestDownload(QUrl(server.baseUrl() + "busy.bin"));
    QCOMPARE(dialog.waitingUrls().size(), 2);
    waitForFinished(finished);
    QCOMPARE(server.requested.count("/twice.bin"), 1);
    QCOMPARE(server.requested.count("/busy.bin"), 2);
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
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    waitForFinished(finished);
}

void DownloadTest::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QByteArray>("saved"); // what the file holds afterwards; empty: no file
    QTest::newRow("not found") << "404" << 1 << QByteArray();
    QTest::newRow("connection refused") << "refused" << 1 << QByteArray();
    QTest::newRow("reset in the middle of the body") << "reset" << 1 << QByteArray();
    QTest::newRow("body shorter than its length") << "short" << 1 << QByteArray();
    QTest::newRow("signature missing") << "nosig" << 1 << QByteArray();
    QTest::newRow("redirect saved as its body") << "redirect" << 0 << QByteArray("moved here");
    QTest::newRow("no length given") << "nolength" << 0 << payload(50000, 'n');
}

void DownloadTest::faults()
{
    QFETCH(QString, fault);
    QFETCH(int, boxes);
    QFETCH(QByteArray, saved);
    Sandbox sandbox;
    TestHttpServer server;
    const QByteArray body = payload(200000, 'x');
    Route route {200, body, Fault::None, {}};
    Route signature {200, "sig", Fault::None, {}};
    QString base = server.baseUrl();
    if (fault == "404") {
        route = Route {404, "missing", Fault::None, {}};
    } else if (fault == "refused") {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        base = QString("http://127.0.0.1:%1/").arg(closed.serverPort());
    } else if (fault == "reset") {
        route.fault = Fault::ResetMidBody;
    } else if (fault == "short") {
        route.fault = Fault::ShortBody;
    } else if (fault == "nosig") {
        signature = Route {404, "missing", Fault::None, {}};
    } else if (fault == "redirect") {
        route = Route {302, "moved here", Fault::None, "http://127.0.0.1:1/elsewhere"};
        signature = Route {302, "sig", Fault::None, "http://127.0.0.1:1/elsewhere.minisig"};
    } else if (fault == "nolength") {
        route = Route {200, saved, Fault::NoLength, {}};
    }
    server.route("/file.bin", route);
    server.route("/file.bin.minisig", signature);
    writeFile(downloadedFilePath("file.bin"), "from an earlier run");
    writeFile(signaturePath(downloadedFilePath("file.bin")), "from an earlier run");

    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(base + "file.bin"));
    waitForFinished(finished);
    QCOMPARE(answers.texts.size(), boxes);
    for (const QString &title : qAsConst(answers.titles))
        QCOMPARE(title, QString("Download"));
    if (boxes)
        QVERIFY(!answers.texts.first().isEmpty());
    QCOMPARE(QFile::exists(downloadedFilePath("file.bin")), !saved.isEmpty());
    QCOMPARE(readFile(downloadedFilePath("file.bin")), saved);
}

void DownloadTest::cancel()
{
    Sandbox sandbox;
    TestHttpServer server;
    server.delayMs = 5000;
    server.serve("/slow.bin", "slow");
    writeFile(downloadedFilePath("slow.bin"), "from an earlier run");
    ModalAnswers answers(QList<QMessageBox::StandardButton> {});
    DownloadManager dialog(nullptr);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.requestDownload(QUrl(server.baseUrl() + "slow.bin"));
    QTRY_COMPARE(server.requested.size(), 1);
    QTest::mouseClick(dialog.runningRows().first()->cancelButton(), Qt::LeftButton);
    waitForFinished(finished);
    QCOMPARE(answers.texts.size(), 0);
    QVERIFY(!QFile::exists(downloadedFilePath("slow.bin")));
    QVERIFY(dialog.runningRows().isEmpty());
}

QTEST_MAIN(DownloadTest)
#include "download_test.moc"
