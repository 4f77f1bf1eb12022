// The command line as the user types it: help, version, and every option or value the setup
// refuses before it does anything.
#include "commandlinerow.h"

#include <QTest>

class CommandLineOptionsTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

void CommandLineOptionsTest::rows_data()
{
    commandlinerow::addColumns();
    const Staging nothing = commandlinerow::nothingStaged;
    const Check untouched = commandlinerow::nothingInstalled;
    const QStringList install = commandlinerow::quietInstall();

    QTest::newRow("help") << nothing << QStringList {"--help"} << 0 << "--download-to DIR"
                          << ""
                          << "" << untouched;
    QTest::newRow("version") << nothing << QStringList {"--version"} << 0 << "Brixelle setup 1."
                             << ""
                             << "" << untouched;
    QTest::newRow("unknown option")
        << nothing << QStringList {"--install", "--frobnicate"} << 1 << ""
        << "Unknown option: --frobnicate"
        << "" << untouched;
    QTest::newRow("a proxy's password on the command line")
        << nothing
        << install + QStringList {"--all-versions", "--proxy", "http://me:secret@127.0.0.1:3128"}
        << 1 << ""
        << "the password in the environment variable BRIXELLE_PROXY_PASSWORD"
        << "" << untouched;
    QTest::newRow("a proxy that is not an address")
        << nothing << install + QStringList {"--all-versions", "--proxy", "ftp://127.0.0.1:21"} << 1
        << ""
        << "--proxy takes an address such as http://proxy.example:3128"
        << "" << untouched;
    QTest::newRow("two actions") << nothing << QStringList {"--install", "--list"} << 1 << ""
                                 << "exactly one of"
                                 << "" << untouched;
    QTest::newRow("option of another action")
        << nothing << QStringList {"--uninstall", "--accept-licence"} << 1 << ""
        << "--accept-licence does not go with this action"
        << "" << untouched;
    QTest::newRow("licence not accepted")
        << nothing << QStringList {"--install", "--all-versions", "--quiet"} << 2 << ""
        << "brixelle-licence.txt"
        << "outcome: exit code 2" << untouched;
    for (const char *option : {"--library", "--source", "--log"})
        QTest::newRow(qPrintable(QString("empty %1").arg(option)))
            << nothing << install + QStringList {"--all-versions", option, ""} << 1 << ""
            << QString("%1 needs a value that is not empty").arg(option) << "" << untouched;
    QTest::newRow("wrong command line asks for no window")
        << nothing << QStringList {"--install", "--list"} << 1 << ""
        << "exactly one of"
        << "" << untouched;
    QTest::newRow("relative directory")
        << nothing << install + QStringList {"--versions", "2019", "--plugin-dir", "2019=rel/dir"}
        << 1 << ""
        << "The directory for 2019 must be a full path"
        << "outcome: exit code 1" << untouched;
    QTest::newRow("device-named library")
        << nothing << install + QStringList {"--library", "{sandbox}/NUL/lib"} << 1 << ""
        << "The directory for Library has a name that Windows reserves"
        << "outcome: exit code 1" << untouched;
}

void CommandLineOptionsTest::rows()
{
    commandlinerow::run();
}

QTEST_MAIN(CommandLineOptionsTest)
#include "commandline_options_test.moc"
