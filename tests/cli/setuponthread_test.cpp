// The command line's run beside the window of its progress, in this process: the run goes on a
// thread of its own while this thread's event loop serves its downloads and takes its lines.
#include "sandbox.h"
#include "signedserver.h"

#include "cli/commandline.h"
#include "cli/exitcode.h"
#include "cli/progresswindow.h"
#include "cli/setuponthread.h"
#include "cli/unattendedsetup.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"

#include <QMutex>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

// 3ds Max 2019 and 2021, and a download server on this thread with everything for them.
struct Machine
{
    Sandbox sandbox;
    SignedServer server {sandbox};
    QString log = sandbox.path("setup.log");

    Machine()
    {
        int key = 21;
        for (const char *label : {"2019", "2021"}) {
            sandbox.addHost(label, QString::number(key++) + ".0");
            server.publish("plugins/" + pluginlayout::moduleName(label),
                           QByteArray("module for 3ds Max ") + label);
        }
        server.publishLibrary(SignedServer::sampleLibrary());
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }

    int runQuietly(const QStringList &arguments) const
    {
        return UnattendedSetup(
                   CommandLine::parse(arguments + QStringList {"--quiet", "--log", log}))
            .run();
    }
};

} // namespace

class SetupOnThreadTest : public QObject
{
    Q_OBJECT

private slots:
    void runsOffThisThread_data();
    void runsOffThisThread();
};

void SetupOnThreadTest::runsOffThisThread_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    // In this order among the lines, with others between them.
    QTest::addColumn<QStringList>("landmarks");

    const QStringList install {"--install", "--accept-licence", "--all-versions"};
    QTest::newRow("an installation, its downloads served here")
        << QStringList() << install << int(Done)
        << QStringList {"Installing", "Done: 2019", "Done: 2021"};
    QTest::newRow("a removal") << install << QStringList {"--uninstall", "--everything"}
                               << int(Done) << QStringList {"Removing", "Done: 2019"};
    QTest::newRow("a licence not accepted")
        << QStringList() << QStringList {"--install"} << int(LicenceNotAccepted)
        << QStringList {"The licence must be accepted first."};
}

void SetupOnThreadTest::runsOffThisThread()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, landmarks);
    Machine machine;
    if (!before.isEmpty())
        QCOMPARE(machine.runQuietly(before), int(Done));

    SetupOnThread setup(CommandLine::parse(arguments + QStringList {"--log", machine.log}));
    ProgressWindow window;
    QObject::connect(&setup, &SetupOnThread::line, &window, &ProgressWindow::append);
    QMutex toldGuard;
    QList<QThread *> toldOn; // where each line was told
    QObject::connect(
        &setup, &SetupOnThread::line, &setup,
        [&](const QString &, bool) {
            const QMutexLocker locker(&toldGuard);
            toldOn.append(QThread::currentThread());
        },
        Qt::DirectConnection);
    QStringList shown; // as they reach this thread
    QObject::connect(&setup, &SetupOnThread::line, &window,
                     [&shown](const QString &text, bool) { shown.append(text); });
    QSignalSpy finished(&setup, &SetupOnThread::finished);
    window.show();

    setup.start();
    // A run done here, before start() returned, would have held up this thread's loop.
    QVERIFY(shown.isEmpty());
    QVERIFY(finished.isEmpty());
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first().toInt(), exitCode);

    QVERIFY(!toldOn.isEmpty());
    for (QThread *thread : qAsConst(toldOn))
        QVERIFY(thread != QThread::currentThread());
    // Every line reached this thread before the end, in the order the log has them.
    QCOMPARE(shown.size(), toldOn.size());
    QCOMPARE(window.findChild<QPlainTextEdit *>()->toPlainText(), shown.join('\n'));
    const QStringList logged = QString::fromUtf8(readFile(machine.log)).split('\n');
    int at = 0;
    for (const QString &text : qAsConst(shown)) {
        while (at < logged.size() && !logged.at(at).endsWith(text))
            ++at;
        QVERIFY2(at < logged.size(), qPrintable("not in the log, or out of its order: " + text));
    }
    int landmark = 0;
    for (const QString &text : qAsConst(shown)) {
        if (landmark < landmarks.size() && text.startsWith(landmarks.at(landmark)))
            ++landmark;
    }
    QVERIFY2(landmark == landmarks.size(),
             qPrintable(landmarks.value(landmark) + " missing from:\n" + shown.join('\n')));
}

QTEST_MAIN(SetupOnThreadTest)
#include "setuponthread_test.moc"
