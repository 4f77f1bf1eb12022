// What an installation from the window refuses, and refuses before it records anything:
// directories that cannot be recorded or made, tampered downloads, paths too long, and a
// setup elevated by another account.
#include "installation.h"
#include "modalanswer.h"
#include "pageactions.h"

#include "deploy/appsentry.h"
#include "deploy/machinerecord.h"
#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "platform/account.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "window/accountquestion.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/installpath.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

using Tampering = std::function<void(Installation &, const QString &file, const QString &other)>;
// A directory field's text, which may depend on where the sandbox is.
using DirectoryText = std::function<QString(const Installation &)>;

} // namespace

Q_DECLARE_METATYPE(Tampering)
Q_DECLARE_METATYPE(DirectoryText)

class InstallGuardsTest : public QObject
{
    Q_OBJECT

private slots:
    void directoriesThatCannotBeRecordedAreRefused_data();
    void directoriesThatCannotBeRecordedAreRefused();
    void uncreatableLibraryKeepsThePage();
    void tamperedDownloadsAreRefused_data();
    void tamperedDownloadsAreRefused();
    void pathsTooLongForTheArchiveLayer();
    void anotherAccountIsAskedFirstAndInstallsForAllUsers();
};

void InstallGuardsTest::directoriesThatCannotBeRecordedAreRefused_data()
{
    QTest::addColumn<QString>("field"); // the row whose directory is refused
    QTest::addColumn<DirectoryText>("text");
    const auto fixed = [](const char *text) {
        return DirectoryText([text](const Installation &) { return QString(text); });
    };
    const auto inSandbox = [](const QString &relative) {
        return DirectoryText(
            [relative](const Installation &s) { return s.sandbox.path(relative); });
    };
    QTest::newRow("empty plug-in directory") << "2019" << fixed("  ");
    QTest::newRow("relative plug-in directory") << "2019" << fixed("plugins");
    QTest::newRow("working directory as library") << "Library" << fixed(".");
    QTest::newRow("library one unit too long to read back whole")
        << "Library" << DirectoryText([](const Installation &s) {
               const QString base = s.sandbox.path("l");
               return base + "/" + QString(128 - base.size(), 'x');
           });
    QTest::newRow("plug-in directory too long to read back whole")
        << "2019" << inSandbox(QString(200, 'p'));
    // Names that Windows takes for a device, a stream or a shorter name.
    QTest::newRow("a device name") << "2019" << inSandbox("Max/NUL");
    QTest::newRow("a device name with an extension") << "Library" << inSandbox("com1.lib/Brixelle");
    QTest::newRow("a stream") << "Library" << inSandbox("Brixelle:hidden");
    QTest::newRow("a trailing dot") << "2019" << inSandbox("plugins.");
    QTest::newRow("a trailing space") << "2019" << inSandbox("plugins /x");
    QTest::newRow("a character Windows refuses") << "Library" << inSandbox("lib?");
}

void InstallGuardsTest::directoriesThatCannotBeRecordedAreRefused()
{
    QFETCH(QString, field);
    QFETCH(DirectoryText, text);
    Installation setup;
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    row(window, field)->pathEdit->setText(text(setup));
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(answers.texts.first().contains(field));
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    // Refused before anything is downloaded or recorded.
    QVERIFY(window.currentPage()->findChildren<DownloadManager *>().isEmpty());
    QVERIFY(!QFile::exists(downloadedFilePath("home.zip")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(libraryRecorded().isEmpty());
}

void InstallGuardsTest::uncreatableLibraryKeepsThePage()
{
    Installation setup;
    writeFile(setup.sandbox.path("a-file"), "not a directory");
    BrixelleSetupDlg &window = setup.open();
    row(window, "Library")->pathEdit->setText(setup.sandbox.path("a-file/library"));
    tick(row(window, "2019")->checkBox, true);
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 1);
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    QVERIFY(!QFile::exists(setup.module("2019")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(libraryRecorded().isEmpty());
}

void InstallGuardsTest::tamperedDownloadsAreRefused_data()
{
    // Done to the module and to the archive on the server, with "other" the 2021 module.
    QTest::addColumn<Tampering>("tamper");
    QTest::newRow("bytes changed")
        << Tampering([](Installation &, const QString &file, const QString &) {
               QByteArray bytes = readFile(file);
               bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
               writeFile(file, bytes);
           });
    QTest::newRow("signature changed")
        << Tampering([](Installation &, const QString &file, const QString &) {
               QByteArray text = readFile(file + ".minisig");
               const int line = text.indexOf('\n') + 10;
               text[line] = text[line] == 'A' ? 'B' : 'A';
               writeFile(file + ".minisig", text);
           });
    QTest::newRow("another key") << Tampering(
        [](Installation &, const QString &file, const QString &) {
            QVERIFY(SignedServer::sign(file, BRIXELLE_OTHER_SECRET_KEY));
        });
    QTest::newRow("signature of another file")
        << Tampering([](Installation &, const QString &file, const QString &other) {
               writeFile(file + ".minisig", readFile(other + ".minisig"));
           });
    // Authentic, signed by the right key, but for 2021 and for its own name.
    QTest::newRow("another version's module under this name")
        << Tampering([](Installation &, const QString &file, const QString &other) {
               writeFile(file, readFile(other));
               writeFile(file + ".minisig", readFile(other + ".minisig"));
           });
    QTest::newRow("truncated signature")
        << Tampering([](Installation &, const QString &file, const QString &) {
               writeFile(file + ".minisig", readFile(file + ".minisig").left(60));
           });
}

void InstallGuardsTest::tamperedDownloadsAreRefused()
{
    QFETCH(Tampering, tamper);
    Installation setup;
    const QString other = setup.server.homedir() + "/plugins/Brixelle_2021x64.dlt";
    for (const QString &file : {setup.server.homedir() + "/plugins/Brixelle_2019x64.dlt",
                                setup.server.homedir() + "/home.zip"})
        tamper(setup, file, other);
    BrixelleSetupDlg &window = setup.open();
    tick(row(window, "2019")->checkBox, true);
    // The dialog refuses both downloads, then the summary says what could not be done.
    ModalAnswers answers({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    setup.pressInstall();
    QCOMPARE(answers.texts.size(), 3);
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(!QFile::exists(setup.module("2019")));
    QVERIFY(!QFile::exists(downloadedFilePath("Brixelle_2019x64.dlt")));
    QVERIFY(recorded("2019", "Installdir").isEmpty());
    QVERIFY(!QFile::exists(setup.library() + "/base_bricks.db"));
    QVERIFY(libraryRecorded().isEmpty());
}

void InstallGuardsTest::pathsTooLongForTheArchiveLayer()
{
    Installation setup;
    QString deep = setup.sandbox.path("l");
    while (deep.size() < 270)
        deep += "/long-directory-name";
    BrixelleSetupDlg &window = setup.open();
    row(window, "Library")->pathEdit->setText(deep);
    tick(row(window, "2019")->checkBox, true);
    {
        // Refused on the page, before anything is downloaded.
        ModalAnswers answers({QMessageBox::Ok});
        setup.pressInstall();
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts.first().contains("too long"));
    }
    QCOMPARE(window.page, int(BrixelleSetupDlg::InstallPage));
    QVERIFY(!QDir(deep).exists());
    QVERIFY(libraryRecorded().isEmpty());
    QVERIFY(!QFile::exists(setup.module("2019")));

    // The same with the archive's own path past the limit.
    QString tmp = setup.sandbox.path("t");
    while (tmp.size() < 270)
        tmp += "/long-temporary-directory";
    QDir().mkpath(tmp);
    setup.sandbox.useTemporaryDirectory(tmp);
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressInstall();
    // Where the temporary directory itself is too long for the system (Windows), the download
    // has no place to go and says so first.
    QVERIFY(!answers.texts.isEmpty());
    QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    QVERIFY(!QFile::exists(setup.library() + "/base_bricks.db"));
    QVERIFY(libraryRecorded().isEmpty());
}

// Elevated with an administrator's password while ann is signed in: before any page, a box names
// both accounts. Stop ends the run; for all users, the library's default is a folder every user
// can read, and the installation is recorded for the machine with a stub that asks for no rights.
void InstallGuardsTest::anotherAccountIsAskedFirstAndInstallsForAllUsers()
{
    if (platform::backslashIsSeparator())
        QSKIP("Windows gives a process its account and logon session, and Wine cannot elevate as "
              "another account: the Linux backend stages both");
    Installation setup;
    struct Staged
    {
        Staged()
        {
            qputenv("BRIXELLE_REGISTRY_USER", "admin");
            qputenv("BRIXELLE_SESSION_USER", "ann");
        }
        ~Staged()
        {
            qunsetenv("BRIXELLE_REGISTRY_USER");
            qunsetenv("BRIXELLE_SESSION_USER");
        }
    } staged;
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), setup.server.baseAddress());

    bool forAllUsers = false;
    {
        ModalAnswers answers({QMessageBox::Cancel});
        QVERIFY(!settleForeignAccount(forAllUsers));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY2(answers.texts.first().contains("runs as admin, but ann is signed in to Windows"),
                 qPrintable(answers.texts.first()));
        QVERIFY(!forAllUsers);
    }
    {
        ModalAnswers answers({QMessageBox::Yes});
        QVERIFY(settleForeignAccount(forAllUsers));
        QVERIFY(forAllUsers);
    }

    BrixelleSetupDlg &window = setup.open();
    window.session.forAllUsers = forAllUsers;
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    const QString shared = QString::fromStdU16String(platform::sharedDocumentsDirectory());
    QCOMPARE(row(window, "Library")->pathEdit->text(),
             QDir::toNativeSeparators(shared + "/Brixelle/"));
    tick(row(window, "2019")->checkBox, true);
    setup.pressInstall();
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    QCOMPARE(machinerecord::versions(window.hosts), QStringList {"2019"});
    QCOMPARE(machinerecord::library(), shared + "/Brixelle");
    QCOMPARE(readRegString(platform::RegistryRoot::LocalMachine, machinerecord::activeSetupKey(),
                           "StubPath"),
             '"' + QDir::toNativeSeparators(appsentry::keptUserValuesProgram()) + '"');
}

QTEST_MAIN(InstallGuardsTest)
#include "install_guards_test.moc"
