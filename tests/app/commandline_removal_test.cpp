// A quiet removal from the command line: of everything, of the kept downloads, and of what
// cannot be removed.
#include "commandlinerow.h"

#include "common/librarymarker.h"
#include "download/partialdownload.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// Where a body cut short is kept for resuming, as an earlier run would leave it.
QString keptBody()
{
    return PartialDownload::bodyPathFor(QUrl("http://127.0.0.1:1/homedir/home.zip"));
}

} // namespace

class CommandLineRemovalTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
};

void CommandLineRemovalTest::rows_data()
{
    commandlinerow::addColumns();
    const Staging nothing = commandlinerow::nothingStaged;
    const Check untouched = commandlinerow::nothingInstalled;
    const QStringList install = commandlinerow::quietInstall();

    QTest::newRow("nothing to remove")
        << nothing << QStringList {"--uninstall", "--quiet"} << 4 << ""
        << "not installed for any 3ds Max version"
        << "outcome: exit code 4" << untouched;
    QTest::newRow("uninstall everything, unmarked library")
        << Staging([](CommandLineMachine &machine) {
               QCOMPARE(
                   runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                       .exitCode,
                   0);
               QVERIFY(QFile::remove(machine.library() + "/" + libraryMarkerName()));
               writeFile(keptBody(), "kept for resuming");
           })
        << QStringList {"--uninstall", "--everything", "--quiet"} << 0 << "Please note: Library"
        << ""
        << "outcome: exit code 0" << Check([](CommandLineMachine &machine) {
               QVERIFY(!QFile::exists(keptBody()));
               QVERIFY(!QFile::exists(machine.module("2019")));
               QVERIFY(!QFile::exists(machine.module("2021")));
               QVERIFY(!QFile::exists(machine.library() + "/base_bricks.db"));
               QVERIFY(QFile::exists(machine.library() + "/bx_lister.ms"));
               QVERIFY(QFile::exists(machine.library() + "/temp/scratch.tmp"));
               QVERIFY(readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                     pluginlayout::hostPathValue())
                           .isEmpty());
               const QStringList log = machine.sandbox.logLines();
               QVERIFY(
                   log.contains("removed: " + QDir::toNativeSeparators(machine.module("2019"))));
               QVERIFY(log.contains("registry key removed: HKEY_CURRENT_USER\\" + pluginKey()));
           });
    QTest::newRow("uninstall temp files")
        << Staging([](CommandLineMachine &machine) {
               QCOMPARE(
                   runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                       .exitCode,
                   0);
               writeFile(keptBody(), "kept for resuming");
               writeFile(keptBody().chopped(5) + ".meta", "\"e\"\n100\n");
           })
        << QStringList {"--uninstall", "--temp-files", "--quiet"} << 0 << ""
        << ""
        << "outcome: exit code 0" << Check([](CommandLineMachine &) {
               QVERIFY(!QFile::exists(keptBody()));
               QVERIFY(!QFile::exists(keptBody().chopped(5) + ".meta"));
           });
    QTest::newRow("uninstall, a read-only module")
        << Staging([](CommandLineMachine &machine) {
               QCOMPARE(
                   runSetup(machine, {"--install", "--accept-licence", "--all-versions", "--quiet"})
                       .exitCode,
                   0);
               QVERIFY(QFile::setPermissions(machine.module("2019"), QFile::ReadOwner));
           })
        << QStringList {"--uninstall", "--quiet"} << 5 << "Done: 2021"
        << "2019: the module in"
        << "outcome: exit code 5" << Check([](CommandLineMachine &machine) {
               const QStringList log = machine.sandbox.logLines();
               QVERIFY(log.contains("not removed: "
                                    + QDir::toNativeSeparators(machine.module("2019"))));
               QVERIFY(!log.filter(QRegularExpression("^failed: 2019: the module in .* could not "
                                                      "be removed$"))
                            .isEmpty());
               QCOMPARE(pluginrecord::pluginDirectory("2019"), machine.plugins("2019"));
               QVERIFY(!QFile::exists(machine.module("2021")));
           });
}

void CommandLineRemovalTest::rows()
{
    commandlinerow::run();
}

QTEST_MAIN(CommandLineRemovalTest)
#include "commandline_removal_test.moc"
