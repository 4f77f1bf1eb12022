#include "pageactions.h"
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"

#include "common/librarymarker.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "install/installdefaults.h"
#include "modalanswer.h"
#include "platform/keptcopy.h"
#include "uninstall/removalguard.h"
#include "uninstall/uninstallworker.h"
#include "window/backgroundwidget.h"
#include "window/brixellesetupdlg.h"
#include "window/installpage.h"
#include "window/installpath.h"
#include "window/uninstallpage.h"
#include "window/uninstallpath.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QOperatingSystemVersion>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Lists files by relative path, hidden ones too. Empty directories don't appear, so an equal list
// doesn't prove that the folders are equal.
QStringList filesBelow(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    // The order is case-sensitive, capitals first: "temp/LOG" comes before "temp/a.tmp". Expected
    // lists must be written in that order.
    files.sort();
    return files;
}

// Empty when the version has no record, which the tests read as "uninstalled".
QString recorded(const QString &label)
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label),
                         "Installdir");
}

// A sandbox with 3ds Max 2018, 2020 and 2022 in which the plug-in is installed as the
// installation worker lays it out, for the versions asked.
struct Installed : SetupMachine
{
    // By default 2020 is a host without the plug-in, so the tests can see that such a host gets no
    // row. The base class is built first, which fills hosts before module() and hostFile() look
    // labels up.
    explicit Installed(const QStringList &installed = {"2018", "2022"})
        : SetupMachine({"2018", "2020", "2022"}, 20)
    {
        using namespace pluginlayout;
        for (const QString &label : installed) {
            writeFile(module(label), "module");
            for (const HostFile &file : hostFiles)
                writeFile(hostFile(label, file.target), "file");
            // Both values are per version; the library folder and the download address further
            // down are shared by all versions.
            writeRegString(pluginVersionKey(label), installDirValue(), plugins(label));
            writeRegString(pluginVersionKey(label), autoCheckValue(), "1");
        }
        writeFile(library() + "/base_bricks.db", "bricks");
        // The marker is what lets "Uninstall all" remove the whole folder later, the user's files
        // in it included.
        markAsLibrary(library());
        writeRegString(pluginKey(), libraryDirValue(), library());
        // A loopback address can't be mistaken for the default one, so a test can tell whether
        // this value was really removed.
        writeRegString(pluginKey(), hostPathValue(), "http://127.0.0.1:9/homedir/");
    }

    // True only when every host file is there. Its negation therefore says that at least one is
    // gone, not that all are.
    bool hostFilesPresent(const QString &label) const
    {
        for (const pluginlayout::HostFile &file : pluginlayout::hostFiles) {
            if (!QFile::exists(hostFile(label, file.target)))
                return false;
        }
        return true;
    }

    unInstallPage *open()
    {
        openWindow(BrixelleSetupDlg::UninstallPage);
        return qobject_cast<unInstallPage *>(window->currentPage());
    }
    // Reads the layout afresh on each call, in display order. The pointers belong to the current
    // page and must not be kept past a page switch.
    QList<unInstallPath *> rows() const
    {
        QList<unInstallPath *> found;
        QLayout *layout = qobject_cast<unInstallPage *>(window->currentPage())->rows();
        for (int i = 0; i < layout->count(); ++i) {
            // Spacers and nested layouts have no widget; the cast then gives null and they are
            // passed over.
            if (auto *row = qobject_cast<unInstallPath *>(layout->itemAt(i)->widget()))
                found.append(row);
        }
        return found;
    }
    // Null for a label without a row. Callers use the result unchecked, so they may ask only for
    // versions recorded as installed.
    unInstallPath *row(const QString &label) const
    {
        for (unInstallPath *r : rows()) {
            if (r->checkBox->text() == label)
                return r;
        }
        return nullptr;
    }
    // The tests check the disk right after this, so the click has to return only when the removal
    // is over.
    void pressUninstall() { clickButton(window->currentPage(), "Uninstall"); }
};

} // namespace

// Every slot builds its own sandbox, so none depends on another's leftovers. A slot ending in
// _data supplies the rows for the slot of the same name, which then runs once for each row.
class UninstallTest : public QObject
{
    Q_OBJECT

private slots:
    void noRecordedInstallation();
    void rowsForRecordedVersions();
    void uninstallAllAndSingleBoxes();
    void nothingTickedRemovesNothing();
    void onlyTickedVersionsGo();
    void libraryOptions_data();
    void libraryOptions();
    void uninstallAllRemovesLibraryAndKey();
    void moduleThatCannotBeRemovedStays();
    void userDataIsNeverWiped_data();
    void userDataIsNeverWiped();
    void installThenRemoveLeavesNothing();
};

void UninstallTest::noRecordedInstallation()
{
    // The empty list must be given: without an argument the default would install two versions.
    Installed setup(QStringList {});
    unInstallPage *page = setup.open();
    QVERIFY(setup.rows().isEmpty());
    QCOMPARE(page->uninstallAllBox()->text(), QString("Uninstall all"));
    QCOMPARE(page->pluginLibrariesBox()->text(), QString("Delete Brixelle libraries"));
    QCOMPARE(page->userLibrariesBox()->text(), QString("Delete User libraries"));
    QCOMPARE(page->tempFilesBox()->text(), QString("Delete temp files"));
    // The four option boxes are the only ones, so no version has left a box of its own on the
    // page.
    QCOMPARE(page->findChildren<QCheckBox *>().size(), 4);
    // QImage compares unequal when the pixel formats differ, so the resource is first converted to
    // the format of the shown picture.
    QCOMPARE(setup.window->background->currentPicture().toImage(),
             QImage(":/rc/images/uninstall.png")
                 .convertToFormat(setup.window->background->currentPicture().toImage().format()));
}

// Three hosts exist but two rows are expected: rows come from the recorded installations, not from
// the hosts found.
void UninstallTest::rowsForRecordedVersions()
{
    Installed setup;
    setup.open();
    const QList<unInstallPath *> rows = setup.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0)->checkBox->text(), QString("2018"));
    QCOMPARE(rows.at(1)->checkBox->text(), QString("2022"));
    // Checks the order on the screen too, as the list above only follows the layout's indexes.
    QVERIFY(rows.at(0)->y() < rows.at(1)->y());
    for (unInstallPath *row : rows) {
        // Versions start ticked, unlike "Uninstall all"; tests that want to keep a version must
        // untick it.
        QVERIFY(row->checkBox->isChecked());
        QCOMPARE(row->pathEdit->text(), setup.plugins(row->checkBox->text()));
        // The path is for reading only: the removal goes by the recorded folder.
        QVERIFY(!row->pathEdit->isEnabled());
        QVERIFY(!row->browseButton->isEnabled());
        QCOMPARE(row->objectName(), QString("UNINSTALLPATHWIDGET"));
    }
}

// Covers both directions of the link between the boxes: "Uninstall all" sets every box, while
// clearing a single box clears "Uninstall all" and must leave the others alone.
void UninstallTest::uninstallAllAndSingleBoxes()
{
    Installed setup;
    unInstallPage *page = setup.open();
    const QList<QCheckBox *> options {page->pluginLibrariesBox(), page->userLibrariesBox(),
                                      page->tempFilesBox()};
    QVERIFY(!page->uninstallAllBox()->isChecked());
    tick(page->uninstallAllBox(), true);
    for (QCheckBox *option : options)
        QVERIFY(option->isChecked());
    tick(setup.row("2022")->checkBox, false);
    // The box is cleared by the program here, which must not spread to the other boxes as a click
    // on it does.
    QVERIFY(!page->uninstallAllBox()->isChecked());
    QVERIFY(setup.row("2018")->checkBox->isChecked());
    for (QCheckBox *option : options)
        QVERIFY(option->isChecked());

    // Sets the 2022 row again as well, so the next step starts with everything ticked.
    tick(page->uninstallAllBox(), true);
    tick(page->userLibrariesBox(), false);
    QVERIFY(!page->uninstallAllBox()->isChecked());
    QVERIFY(page->tempFilesBox()->isChecked());

    // Everything is ticked once more, so that the clearing which follows has to change each box.
    tick(page->uninstallAllBox(), true);
    tick(page->uninstallAllBox(), false);
    for (QCheckBox *option : options)
        QVERIFY(!option->isChecked());
    for (unInstallPath *row : setup.rows())
        QVERIFY(!row->checkBox->isChecked());
}

// Pressing the button with nothing chosen is no error: the window still goes to its end page.
void UninstallTest::nothingTickedRemovesNothing()
{
    Installed setup;
    setup.open();
    for (unInstallPath *row : setup.rows())
        tick(row->checkBox, false);
    // Taken after the page was opened and covering all three hosts, so only the button's work can
    // make a difference.
    const QStringList before = filesBelow(setup.sandbox.path("Autodesk"));
    setup.pressUninstall();
    QCOMPARE(setup.window->page, int(BrixelleSetupDlg::EndPage));
    QCOMPARE(setup.window->background->currentPicture().toImage(),
             QImage(":/rc/images/uninstall_finish.png")
                 .convertToFormat(setup.window->background->currentPicture().toImage().format()));
    QCOMPARE(filesBelow(setup.sandbox.path("Autodesk")), before);
    // The files alone don't show this: a version could lose its record and keep its module.
    QCOMPARE(recorded("2018"), setup.plugins("2018"));
    QVERIFY(QFile::exists(setup.library() + "/base_bricks.db"));
}

void UninstallTest::onlyTickedVersionsGo()
{
    Installed setup;
    setup.open();
    // Only 2022 is unticked; 2018 is removed because rows start ticked.
    tick(setup.row("2022")->checkBox, false);
    setup.pressUninstall();
    QVERIFY(!QFile::exists(setup.module("2018")));
    QVERIFY(recorded("2018").isEmpty());
    QVERIFY(readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey("2018"),
                          "autocheckversion")
                .isEmpty());
    // Not one file may be left under the host, which is stricter than hostFilesPresent() being
    // false.
    QVERIFY(filesBelow(setup.hosts.value("2018")).isEmpty());
    QVERIFY(QFile::exists(setup.module("2022")));
    QVERIFY(setup.hostFilesPresent("2022"));
    QCOMPARE(recorded("2022"), setup.plugins("2022"));
    // The library's location is shared, so it must outlive 2018 while 2022 still needs it.
    QVERIFY(!readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                           pluginlayout::libraryDirValue())
                 .isEmpty());
}

void UninstallTest::libraryOptions_data()
{
    QTest::addColumn<QString>("options"); // b: Brixelle libraries, u: user libraries, t: temp
    QTest::addColumn<bool>("tempFolder");
    QTest::addColumn<QStringList>("left");
    // Already in the order of filesBelow(), since the lists are compared element by element.
    const QStringList all {"Base_x.db", "base_a.db", "mybase.db",  "notes.txt",
                           "roads.db",  "temp/LOG",  "temp/a.tmp", "temp/sub/b.tmp"};
    // Drops the named files and keeps the order of the rest, so the result can be compared without
    // sorting.
    const auto without = [all](const QStringList &gone) {
        QStringList left = all;
        for (const QString &g : gone)
            left.removeAll(g);
        return left;
    };
    // "mybase.db" survives this row and the next: the text "base" counts only at the start of a
    // name.
    QTest::newRow("Brixelle libraries") << "b" << true << without({"base_a.db", "Base_x.db"});
    // "Base_x.db" goes here too, although it also goes as a Brixelle library; "base_a.db" stays.
    QTest::newRow("user libraries") << "u" << true << without({"roads.db", "Base_x.db"});
    QTest::newRow("both") << "bu" << true << without({"base_a.db", "roads.db", "Base_x.db"});
    // Only "a.tmp" goes: "LOG" has another ending, and "sub/b.tmp" isn't directly in temp.
    QTest::newRow("temp files") << "t" << true << without({"temp/a.tmp"});
    QTest::newRow("temp files without a temp folder")
        << "t" << false
        << QStringList {"Base_x.db", "base_a.db", "mybase.db", "notes.txt", "roads.db"};
    // Both versions are still uninstalled in this row; the library stays whole because no option
    // asks for it.
    QTest::newRow("none") << "" << true << all;
}

void UninstallTest::libraryOptions()
{
    QFETCH(QString, options);
    QFETCH(bool, tempFolder);
    QFETCH(QStringList, left);
    Installed setup;
    // Empties the library that the constructor filled, since "base_bricks.db" would otherwise show
    // up in the comparison.
    QDir(setup.library()).removeRecursively();
    for (const char *name : {"base_a.db", "mybase.db", "roads.db", "notes.txt", "Base_x.db"})
        writeFile(setup.library() + "/" + name, "data");
    if (tempFolder) {
        for (const char *name : {"temp/a.tmp", "temp/LOG", "temp/sub/b.tmp"})
            writeFile(setup.library() + "/" + name, "temp");
    }
    unInstallPage *page = setup.open();
    // All three boxes are set explicitly, so a row doesn't depend on their starting state.
    tick(page->pluginLibrariesBox(), options.contains('b'));
    tick(page->userLibrariesBox(), options.contains('u'));
    tick(page->tempFilesBox(), options.contains('t'));
    setup.pressUninstall();
    QCOMPARE(filesBelow(setup.library()), left);
}

void UninstallTest::uninstallAllRemovesLibraryAndKey()
{
    Installed setup;
    // Neither a library nor a temp file, so no single option would match it. It goes because the
    // marked folder is removed as a whole.
    writeFile(setup.library() + "/mine/own work.max", "the user's own file");
    unInstallPage *page = setup.open();
    tick(page->uninstallAllBox(), true);
    setup.pressUninstall();
    QVERIFY(!QDir(setup.library()).exists());
    for (const char *label : {"2018", "2022"}) {
        QVERIFY(!QFile::exists(setup.module(label)));
        QVERIFY(!setup.hostFilesPresent(label));
    }
    // Deleting fails only if there is nothing to delete: a key that was still there would be
    // deleted now, and the success would fail the check.
    QVERIFY(!platform::deleteRegistryTree(platform::RegistryRoot::CurrentUser,
                                          pluginKey().toStdU16String()));
    // The next installation starts from the defaults again.
    setup.window->switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    // The same window is used on purpose: the install page must read the defaults anew and show
    // nothing remembered from before.
    for (installPath *row : setup.window->currentPage()->findChildren<installPath *>()) {
        if (row->checkBox->text() == "Library")
            QCOMPARE(row->pathEdit->text(),
                     QDir::toNativeSeparators(setup.sandbox.path("home/ann") + "/Brixelle/"));
        else
            QVERIFY(!row->checkBox->isChecked());
    }
    QVERIFY(installdefaults::downloadBaseAddress().endsWith("/homedir/"));
    // The fixture recorded a loopback address, so this fails if that value outlived the key.
    QVERIFY(!installdefaults::downloadBaseAddress().contains("127.0.0.1"));
}

void UninstallTest::moduleThatCannotBeRemovedStays()
{
    Installed setup;
    // A non-empty directory takes the module's place, because deleting it as a file fails on every
    // platform, with no need for locks or permissions.
    QFile::remove(setup.module("2018"));
    writeFile(setup.module("2018") + "/in use", "a directory in the module's place");
    setup.open();
    // Must stand before the click: the message box blocks until something answers it.
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressUninstall();
    // One message for the one failure; the version that went well adds none.
    QCOMPARE(answers.texts.size(), 1);
    QVERIFY(QFileInfo::exists(setup.module("2018")));
    // Still recorded, so that the removal can be tried again.
    QCOMPARE(recorded("2018"), setup.plugins("2018"));
    // The failure stops neither the removal of this version's other files nor, as checked next,
    // that of 2022.
    QVERIFY(!setup.hostFilesPresent("2018"));
    QVERIFY(!QFile::exists(setup.module("2022")));
}

void UninstallTest::userDataIsNeverWiped_data()
{
    QTest::addColumn<QString>("libraryDir");
    QTest::addColumn<QString>("note"); // after the folder's name
    const QString leftAsItIs =
        " was left as it is: it is a link, a system folder or not a plain full path";
    // On Windows the sandbox lies in the user's profile, a folder of the system's own.
    const QString notOurs =
        QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows
        ? leftAsItIs
        : " stays: it is not known to be this setup's own, so only the plug-in's base_*.db "
          "files were removed";
    QTest::newRow("home directory") << "home/ann" << notOurs;
    QTest::newRow("an ancestor of home") << "home" << notOurs;
    // The root gets the same message on every platform.
    QTest::newRow("file-system root") << "/" << leftAsItIs;
}

void UninstallTest::userDataIsNeverWiped()
{
    QFETCH(QString, libraryDir);
    QFETCH(QString, note);
    Installed setup;
    // The root is passed as it is; sandbox.path() would turn it into a folder inside the sandbox.
    const QString path = libraryDir == "/" ? libraryDir : setup.sandbox.path(libraryDir);
    // Lies below the library folder in all three rows, so a removal of any of them would take it
    // along.
    writeFile(setup.sandbox.path("home/ann/Documents/thesis.max"), "years of work");
    // Marked as a library, so that the marker's rule alone cannot keep it: only the guard can.
    // The test never writes into the file system's root.
    if (libraryDir != "/")
        QVERIFY(markAsLibrary(path));
    // Replaces the harmless folder recorded by the constructor.
    writeRegString(pluginKey(), pluginlayout::libraryDirValue(), path);
    // Checked before the button is pressed: if the guard failed to protect the path, the test ends
    // here and nothing is deleted.
    QVERIFY(isProtectedDirectory(path, HostTable()));
    unInstallPage *page = setup.open();
    tick(page->uninstallAllBox(), true);
    ModalAnswers answers({QMessageBox::Ok});
    setup.pressUninstall();
    // Exactly one box is expected, so the two versions must be removed without a complaint of
    // their own.
    QCOMPARE(answers.texts, QStringList {"Please note:"});
    QCOMPARE(answers.details.first(),
             "Library: the folder " + QDir::toNativeSeparators(QDir(path).absolutePath()) + note);
    QCOMPARE(readFile(setup.sandbox.path("home/ann/Documents/thesis.max")),
             QByteArray("years of work"));
    // The record goes although the folder stays, so the refusal doesn't keep the plug-in
    // registered.
    QVERIFY(readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                          pluginlayout::libraryDirValue())
                .isEmpty());
    // The opposite case: a guard that called every folder protected would pass all the checks
    // above.
    QVERIFY(!isProtectedDirectory(setup.library(), HostTable()));
}

void UninstallTest::installThenRemoveLeavesNothing()
{
    // No Installed here: the state to be removed must come from the installation itself, not from
    // a copy of its layout made by hand.
    Sandbox sandbox;
    SignedServer server(sandbox);
    QMap<QString, QString> hosts;
    hosts.insert("2019", sandbox.addHost("2019", "21.0"));
    hosts.insert("2021", sandbox.addHost("2021", "23.0"));
    // All downloads have to be published and signed before the window asks for them.
    for (const QString &label : hosts.keys())
        server.publish("plugins/" + pluginlayout::moduleName(label), "module " + label.toLatin1());
    server.publishLibrary(SignedServer::sampleLibrary());
    // Points the installation at the local server; without it the default address would be used.
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    // Both snapshots are taken before the installation, as they are what the removal has to get
    // back to.
    const QStringList hostFilesBefore = filesBelow(sandbox.path("Autodesk"));
    const QByteArray machineHive = readFile(sandbox.path("registry/HKEY_LOCAL_MACHINE.reg"));

    {
        // Each window lives in a block of its own, so the first is destroyed before the second is
        // built, and the removal knows only what is on disk and in the registry.
        BrixelleSetupDlg window;
        window.show();
        window.switchPage(BrixelleSetupDlg::InstallPage);
        settle();
        auto *page = qobject_cast<installPage *>(window.currentPage());
        tick(page->installAllBox(), true);
        clickButton(page, "Install");
        // The page also checks that the installation ran to its end; otherwise an empty removal
        // could pass what follows.
        QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
        // The name is written out, not taken from moduleName(), so a mistake there can't hide on
        // both sides.
        QVERIFY(QFile::exists(hosts.value("2021") + "/plugins/Brixelle_2021x64.dlt"));
    }
    {
        BrixelleSetupDlg window;
        window.show();
        window.switchPage(BrixelleSetupDlg::UninstallPage);
        settle();
        auto *page = qobject_cast<unInstallPage *>(window.currentPage());
        tick(page->uninstallAllBox(), true);
        clickButton(page, "Uninstall");
        QCOMPARE(window.page, int(BrixelleSetupDlg::EndPage));
    }
    QCOMPARE(filesBelow(sandbox.path("Autodesk")), hostFilesBefore);
    // Needs a check of its own, since filesBelow() doesn't see empty directories.
    QVERIFY(QDir(hosts.value("2019") + "/plugins").exists()); // made by the installation
    // The machine keeps what it had; of the Apps & features entry only the system's own
    // (empty) parent keys stay, as on every Windows. The kept copy of the setup is gone.
    const QByteArray machineHiveAfter = readFile(sandbox.path("registry/HKEY_LOCAL_MACHINE.reg"));
    // The old text must be an unchanged beginning: keys may have been added after it, but none
    // altered or removed.
    QVERIFY2(machineHiveAfter.startsWith(machineHive), machineHiveAfter.constData());
    QVERIFY2(!machineHiveAfter.contains("Brixelle"), machineHiveAfter.constData());
    QVERIFY(!QFileInfo::exists(QString::fromStdU16String(platform::keptCopyDirectory())));
    // Covers the download address too, which the test itself wrote before the installation.
    QVERIFY(!readFile(sandbox.path("registry/HKEY_CURRENT_USER.reg")).contains("Brixelle"));
    QVERIFY(!QDir(sandbox.path("home/ann/Brixelle")).exists());
    // Neither the downloaded archive nor a partial file may stay behind.
    QCOMPARE(filesBelow(sandbox.downloads()), QStringList());
}

// Creates the application object that the widgets need and runs the slots. The class is declared
// in a source file, so its generated meta-object code is included below it.
QTEST_MAIN(UninstallTest)
#include "uninstall_test.moc"
