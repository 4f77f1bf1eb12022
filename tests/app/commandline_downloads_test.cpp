// Downloads from the real servers on loopback: an https source and its certificates, a proxy
// that asks for a password, and a download cut short resumed by the next run.
#include "commandlinemachine.h"
#include "website.h"

#include "download/partialdownload.h"
#include "hosts/pluginlayout.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QUrl>

class CommandLineDownloadsTest : public QObject
{
    Q_OBJECT

private slots:
    void sourceOverTls_data();
    void sourceOverTls();
    void throughAProxyThatAsks_data();
    void throughAProxyThatAsks();
    void killedDownloadResumesAtTheNextRun_data();
    void killedDownloadResumesAtTheNextRun();
};

void CommandLineDownloadsTest::sourceOverTls_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("trusted") << "https" << 0 << "";
    QTest::newRow("untrusted") << "untrusted" << 5 << "the certificate of 127.0.0.1 is not trusted";
    QTest::newRow("expired") << "expired" << 5 << "the certificate of 127.0.0.1 has expired";
    QTest::newRow("for another host")
        << "elsewhere" << 5 << "the certificate of 127.0.0.1 is for another host";
}

// An https mirror given by --source: installed from when its certificate holds, and nothing
// installed from it when not.
void CommandLineDownloadsTest::sourceOverTls()
{
    QFETCH(QString, server);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    CommandLineMachine machine;
    publishOn(site, machine);
    const SetupRun run = runSetup(machine,
                                  {"--install", "--accept-licence", "--quiet", "--all-versions",
                                   "--source", site.address(server)});
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QCOMPARE(machine.installed("2019"), exitCode == 0);
    QCOMPARE(machine.installed("2021"), exitCode == 0);
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(machine.module("2019")));
        QVERIFY(machine.recordedLibrary().isEmpty());
    }
}

void CommandLineDownloadsTest::throughAProxyThatAsks_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("password"); // "right", "wrong" or none
    QTest::addColumn<bool>("proxyListens");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // a pattern of what follows "the proxy 127.0.0.1:PORT "
    QTest::newRow("the right password, https") << "https"
                                               << "right" << true << 0 << "";
    QTest::newRow("the right password, http") << "http"
                                              << "right" << true << 0 << "";
    // Through a tunnel Qt tells the proxy's refusal of a password either as a failure of the
    // proxy or as the proxy asking for one, by how its answer and its close arrive (under Wine
    // mostly the latter); the setup's own words around Qt's are the same either way.
    QTest::newRow("a wrong password")
        << "https"
        << "wrong" << true << 5
        << "did not let it through \\((Error communicating with HTTP proxy|Proxy requires "
           "authentication)\\); is the user name and password given for it right\\?";
    QTest::newRow("no password") << "http"
                                 << "" << true << 5 << "asks for a user name and password";
    QTest::newRow("no proxy listens")
        << "https"
        << "right" << false << 5 << "failed: Proxy connection refused";
}

// --proxy over whatever the system says, its user from --proxy-user and its password from the
// environment; a proxy's refusal named as the proxy's.
void CommandLineDownloadsTest::throughAProxyThatAsks()
{
    QFETCH(QString, server);
    QFETCH(QString, password);
    QFETCH(bool, proxyListens);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    CommandLineMachine machine;
    publishOn(site, machine);
    QString proxy = site.proxy();
    QTcpServer closed;
    if (!proxyListens) {
        closed.listen(QHostAddress::LocalHost);
        proxy = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
    }
    QStringList arguments {"--install", "--accept-licence",   "--quiet", "--all-versions",
                           "--source",  site.address(server), "--proxy", proxy};
    if (!password.isEmpty()) {
        arguments << "--proxy-user" << site.proxyUser();
        machine.proxyPassword = password == "right" ? site.proxyPassword() : "not the password";
    }
    const SetupRun run = runSetup(machine, arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QCOMPARE(machine.installed("2021"), exitCode == 0);
    if (exitCode != 0) {
        const QRegularExpression said(
            "the proxy " + QRegularExpression::escape(QUrl(proxy).authority()) + ' ' + err);
        QVERIFY2(said.match(run.err).hasMatch(), qPrintable(run.err));
        QVERIFY(!QFile::exists(machine.module("2019")));
        return;
    }
    // Through the proxy, not around it; and the password nowhere in the log.
    const QString asked = server == "https" ? "CONNECT " + QUrl(site.address(server)).authority()
                                            : "GET " + site.address(server);
    QVERIFY2(!site.proxyRequests().filter(asked).isEmpty(),
             qPrintable(site.proxyRequests().join('\n')));
    QVERIFY(!machine.sandbox.logLines().join('\n').contains(site.proxyPassword()));
}

void CommandLineDownloadsTest::killedDownloadResumesAtTheNextRun_data()
{
    QTest::addColumn<bool>("changedOnTheServer");
    QTest::addColumn<bool>("keptDamaged"); // a byte of what arrived changed between the runs
    QTest::newRow("the same file: the rest of it") << false << false;
    QTest::newRow("a changed file: all of it again") << true << false;
    QTest::newRow("what arrived damaged: the rest, then all of it once more") << false << true;
}

// A run killed while the library arrives leaves what arrived for the next one, which asks only
// for the rest while the server still has that file, and for all of it once the file changed.
void CommandLineDownloadsTest::killedDownloadResumesAtTheNextRun()
{
    QFETCH(bool, changedOnTheServer);
    QFETCH(bool, keptDamaged);
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    CommandLineMachine machine;
    publishOn(site, machine);
    // The archive's size; 0 when it could not be made.
    const auto publishLibrary = [&](int megabytes, char seed) -> qint64 {
        QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
        QByteArray filler(megabytes << 20, 0);
        quint32 state = quint32(seed);
        for (char &byte : filler) // incompressible, so that the archive is as large
            byte = char((state = state * 1664525u + 1013904223u) >> 24);
        files.insert("base_filler.db", filler);
        const QString archive = machine.sandbox.path("library.zip");
        if (!SignedServer::writeArchive(archive, files))
            return 0;
        site.publish(pluginlayout::archiveName(), readFile(archive));
        return readFile(archive).size();
    };
    const qint64 size = publishLibrary(20, 'a');
    QVERIFY(size > 0);
    const QString source = site.address("http", "slow/");
    const QStringList install {"--install",      "--accept-licence", "--quiet",
                               "--all-versions", "--source",         source};
    const QString kept = PartialDownload::bodyPathFor(QUrl(source + pluginlayout::archiveName()));
    machine.killWhen = [&] { return QFileInfo(kept).size() >= size / 2; };
    QCOMPARE(runSetup(machine, install).exitCode, -1);
    QVERIFY(QFileInfo(kept).size() >= size / 2);
    QVERIFY(!machine.installed("2019"));

    if (keptDamaged) {
        QFile damaged(kept);
        QVERIFY(damaged.open(QIODevice::ReadWrite) && damaged.seek(1000));
        const char byte = damaged.peek(1).at(0);
        QVERIFY(damaged.write(QByteArray(1, char(byte ^ 0x5a))) == 1);
    }
    const qint64 changedSize = changedOnTheServer ? publishLibrary(16, 'b') : size;
    QVERIFY(changedSize > 0);
    machine.killWhen = nullptr;
    const SetupRun run = runSetup(machine, install);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(machine.installed("2019"));
    QVERIFY(machine.installed("2021"));
    QVERIFY(!QFile::exists(kept));

    // The server's word: what each run asked for and what it sent of the library.
    const QStringList asked =
        site.transfers().filter("homedir/" + pluginlayout::archiveName() + " ");
    QCOMPARE(asked.size(), keptDamaged ? 3 : 2);
    const QRegularExpression line("^GET \\S+ (\\d+) range=(\\S+) sent=(\\d+)$");
    const QRegularExpressionMatch first = line.match(asked.at(0));
    const QRegularExpressionMatch second = line.match(asked.at(1));
    QVERIFY2(first.hasMatch() && second.hasMatch(), qPrintable(asked.join('\n')));
    QVERIFY2(second.captured(2).startsWith("bytes="), qPrintable(asked.join('\n')));
    const qint64 from = second.captured(2).mid(6).chopped(1).toLongLong();
    QVERIFY2(from >= size / 2, qPrintable(asked.join('\n')));
    if (changedOnTheServer) {
        QCOMPARE(second.captured(1), QString("200"));
        QCOMPARE(second.captured(3).toLongLong(), changedSize);
    } else if (keptDamaged) {
        // The whole file fails its check, and is fetched once more from the start.
        QCOMPARE(second.captured(1), QString("206"));
        const QRegularExpressionMatch third = line.match(asked.at(2));
        QVERIFY2(third.hasMatch(), qPrintable(asked.join('\n')));
        QCOMPARE(third.captured(1), QString("200"));
        QCOMPARE(third.captured(2), QString("-"));
        QCOMPARE(third.captured(3).toLongLong(), size);
    } else {
        QCOMPARE(second.captured(1), QString("206"));
        const qint64 sent = first.captured(3).toLongLong() + second.captured(3).toLongLong();
        QVERIFY2(sent <= size * 11 / 10, qPrintable(asked.join('\n')));
    }
}

QTEST_MAIN(CommandLineDownloadsTest)
#include "commandline_downloads_test.moc"
