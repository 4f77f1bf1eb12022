// The files the setup writes on the user's behalf, the log and the licence text: never through
// a link, and a log that cannot be kept told as such.
#include "commandlinerow.h"

#include "platform/paths.h"
#include "tests/support/links.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A link at `link` to `target`; where this system makes none, the row is skipped with why.
void linkOrSkip(CommandLineMachine &machine, const QString &link, const QString &target)
{
    if (!links::makeLink(link.toStdString(), target.toStdString(), false))
        machine.skipReason = "this system makes no link to a file here";
}

} // namespace

class CommandLineLogFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

void CommandLineLogFilesTest::rows_data()
{
    commandlinerow::addColumns();
    const Staging nothing = commandlinerow::nothingStaged;
    const Check untouched = commandlinerow::nothingInstalled;
    const QStringList install = commandlinerow::quietInstall();

    const QString precious = "{sandbox}/precious.txt";
    const Staging preciousFile = [](CommandLineMachine &machine) {
        writeFile(machine.sandbox.path("precious.txt"), "precious");
    };
    const Check preciousKept = [untouched](CommandLineMachine &machine) {
        untouched(machine);
        QCOMPARE(readFile(machine.sandbox.path("precious.txt")), QByteArray("precious"));
    };
    QTest::newRow("log through a link") << Staging([preciousFile](CommandLineMachine &machine) {
        preciousFile(machine);
        linkOrSkip(machine, machine.sandbox.path("link.log"), machine.sandbox.path("precious.txt"));
    }) << install + QStringList {"--all-versions", "--log", "{sandbox}/link.log"}
                                        << 1 << ""
                                        << "it is a link, which is never followed"
                                        << "" << preciousKept;
    QTest::newRow("log through a dangling link")
        << Staging([](CommandLineMachine &machine) {
               linkOrSkip(machine, machine.sandbox.path("link.log"),
                          machine.sandbox.path("made-through-link.txt"));
           })
        << install + QStringList {"--all-versions", "--log", "{sandbox}/link.log"} << 1 << ""
        << "it is a link, which is never followed"
        << "" << Check([untouched](CommandLineMachine &machine) {
               untouched(machine);
               QVERIFY(!QFile::exists(machine.sandbox.path("made-through-link.txt")));
           });
    QTest::newRow("licence through a link") << Staging([preciousFile](CommandLineMachine &machine) {
        preciousFile(machine);
        linkOrSkip(machine, machine.sandbox.path("brixelle-licence.txt"),
                   machine.sandbox.path("precious.txt"));
    }) << QStringList {"--install", "--all-versions", "--quiet", "--log", "{sandbox}/setup.log"}
                                            << 2 << ""
                                            << "Read it in the setup's window"
                                            << "" << preciousKept;
    QTest::newRow("log in a folder that does not exist")
        << nothing
        << install + QStringList {"--all-versions", "--log", "{sandbox}/no/such/folder/setup.log"}
        << 1 << ""
        << "No log: "
        << "" << untouched;
    QTest::newRow("log that is a folder")
        << nothing << install + QStringList {"--all-versions", "--log", "{sandbox}"} << 1 << ""
        << "No log: "
        << "" << untouched;
    // The setup's temporary directory is one of its own, where a folder takes the log's name:
    // this process keeps the usual log open.
    QTest::newRow("default log cannot be written") << Staging([](CommandLineMachine &machine) {
        machine.temporaryDirectory = machine.sandbox.path("other-temp");
        QVERIFY(QDir().mkpath(machine.temporaryDirectory));
        const QString private_ = QString::fromStdU16String(platform::privateTemporaryDirectory(
            QDir::toNativeSeparators(machine.temporaryDirectory).toStdU16String()));
        QVERIFY(!private_.isEmpty());
        QVERIFY(QDir().mkpath(private_ + "/brixelle-setup.log"));
    }) << install + QStringList {"--all-versions"} << 0
                                                   << "Done: 2021"
                                                   << "Warning: no log is kept"
                                                   << "" << Check([](CommandLineMachine &machine) {
                                                          QVERIFY(machine.installed("2019"));
                                                          QVERIFY(machine.installed("2021"));
                                                      });
}

void CommandLineLogFilesTest::rows()
{
    commandlinerow::run();
}

QTEST_MAIN(CommandLineLogFilesTest)
#include "commandline_logfiles_test.moc"
