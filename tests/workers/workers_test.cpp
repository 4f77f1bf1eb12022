// The installation and removal workers on their own, without the window: a sandbox machine,
// downloads laid out as the download dialog leaves them, and the reports the workers return.
#include "registryblock.h"
#include "sandbox.h"
#include "signedserver.h"

#include "common/librarymarker.h"
#include "download/downloaddirectory.h"
#include "hosts/hostdiscovery.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "install/installworker.h"
#include "platform/files.h"
#include "platform/machinedirectory.h"
#include "platform/paths.h"
#include "tests/support/access.h"
#include "tests/support/links.h"
#include "uninstall/removalguard.h"
#include "uninstall/uninstallworker.h"

#include <QFile>
#include <QFileInfo>
#include <QOperatingSystemVersion>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace pluginlayout;

namespace {

// The tests look at the workers' records through this, and take an empty string to mean that
// nothing is recorded.
QString recorded(const QString &key, const QString &value)
{
    return readRegString(platform::RegistryRoot::CurrentUser, key, value);
}

// Takes away write permission. The install rows use it to make a copy fail, the removal row to
// make a removal fail.
void makeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
}

// A machine with 3ds Max 2019 and 2021, and what the download dialog saved for both versions
// and the library: real archives and real signatures.
struct Machine
{
    // Declared first, so the sandbox exists before the other members are filled and is destroyed
    // after them.
    Sandbox sandbox;
    // Keyed by version label, such as "2019"; both workers are given this same table.
    HostTable hosts;
    QString skipReason; // why a case cannot be staged on this system

    Machine()
    {
        sandbox.addHost("2019", "21.0");
        sandbox.addHost("2021", "23.0");
        findHosts(hosts);
        QDir().mkpath(downloadDirectory());
        for (const QString label : {"2019", "2021"})
            download(moduleName(label), "module for " + label.toLatin1());
        SignedServer::writeArchive(downloadedFilePath(archiveName()),
                                   SignedServer::sampleLibrary());
        SignedServer::sign(downloadedFilePath(archiveName()));
    }
    void download(const QString &name, const QByteArray &body)
    {
        writeFile(downloadedFilePath(name), body);
        writeFile(signaturePath(downloadedFilePath(name)), SignedServer::signatureFor(name, body));
    }
    QString library() const { return sandbox.path("home/ann/Brixelle"); }
    QString plugins(const QString &label) const
    {
        return hosts.value(label).absolutePath() + "/plugins";
    }
    QString module(const QString &label) const { return plugins(label) + '/' + moduleName(label); }
    InstallSelection selection(const QStringList &labels) const
    {
        InstallSelection chosen;
        chosen[libraryLabel()] = qMakePair(true, QDir(library()));
        for (const QString &label : hosts.keys())
            chosen[label] = qMakePair(labels.contains(label), QDir(plugins(label)));
        return chosen;
    }
    SetupReport install(const QStringList &labels = {"2019", "2021"})
    {
        return InstallWorker(selection(labels), hosts).run();
    }
    QString hostFile(const QString &label, const QString &suffix) const
    {
        return hosts.value(label).absolutePath() + suffix;
    }
    // A link at `link` to the directory `target`; where this system makes none, the case is
    // skipped with why.
    void link(const QString &link, const QString &target)
    {
        if (!links::makeLink(link.toStdString(), target.toStdString(), true))
            skipReason = "this system makes no link to a directory here";
    }
    SetupReport uninstall(const std::function<void(UninstallChoice &)> &choose)
    {
        UninstallChoice choice;
        for (const QString &label : hosts.keys())
            choice.versions.append(
                {label, true, recorded(pluginVersionKey(label), installDirValue())});
        choose(choice);
        return UninstallWorker(hosts).run(choice);
    }
};

} // namespace

namespace {

// One row of the removal table: stage changes the installed machine, choose sets what to remove,
// and the other fields say what must hold afterwards.
struct RemovalCase
{
    const char *name;
    std::function<void(Machine &)> stage;
    std::function<void(UninstallChoice &)> choose;
    QStringList kept; // relative to the sandbox
    // These must no longer exist after the run; the paths are relative to the sandbox too.
    QStringList gone;
    // The exact number of failures in the report. When it is not 0, the test also expects 2019's
    // record to be still there.
    int failures;
    // Compared with the beginning of the note. {library} and {link} stand for paths that are known
    // only once a sandbox exists, so the test fills them in.
    QString note = {}; // part of the one note expected; empty: none
};

// Each case installs both versions and the library first.
const std::vector<RemovalCase> &removalCases()
{
    // Built once and kept until the program ends, so references to a row stay valid. The lambdas
    // get their Machine as an argument and hold no state between rows.
    static const std::vector<RemovalCase> cases = {
        {"uninstall all of a marked library",
         [](Machine &m) { writeFile(m.library() + "/mine.max", "own"); },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {},
         {"home/ann/Brixelle"},
         0},
        {"uninstall all of a library without the marker",
         [](Machine &m) {
             // Without the marker the folder is not removed whole: base_bricks.db goes, while
             // mine.max and bx_lister.ms stay and a note says that the folder does.
             writeFile(m.library() + "/mine.max", "own");
             QFile::remove(m.library() + '/' + libraryMarkerName());
         },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {"home/ann/Brixelle/mine.max", "home/ann/Brixelle/bx_lister.ms"},
         {"home/ann/Brixelle/base_bricks.db"},
         0,
         "Library: the folder {library} stays"},
        {"uninstall all of a marked library recorded with a trailing slash",
         [](Machine &m) { writeRegString(pluginKey(), libraryDirValue(), m.library() + "/"); },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {},
         {"home/ann/Brixelle"},
         0},
        {"uninstall all of a marked library recorded with a trailing backslash",
         [](Machine &m) { writeRegString(pluginKey(), libraryDirValue(), m.library() + "\\"); },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {},
         {"home/ann/Brixelle"},
         0},
        {"user libraries and temp files leave hidden files",
         [](Machine &m) {
             // The dot files end in .db and .tmp just like the files that must go, so only the
             // leading dot sets them apart. base_bricks.db is among the kept ones to show that the
             // option for user libraries spares the library's own.
             writeFile(m.library() + "/.x.db", "hidden");
             writeFile(m.library() + "/mine.db", "user's");
             writeFile(m.library() + "/temp/.h.tmp", "hidden");
             writeFile(m.library() + "/temp/t.tmp", "temporary");
         },
         [](UninstallChoice &c) {
             c.userLibraries = true;
             c.tempFiles = true;
         },
         {"home/ann/Brixelle/.x.db", "home/ann/Brixelle/temp/.h.tmp",
          "home/ann/Brixelle/base_bricks.db"},
         {"home/ann/Brixelle/mine.db", "home/ann/Brixelle/temp/t.tmp"},
         0},
        {"uninstall all through a recorded link",
         [](Machine &m) {
             // The name begins like the library's own base_bricks.db, so a removal that went
             // through the link and chose files by name would be noticed.
             writeFile(m.sandbox.path("elsewhere/base_x.db"), "not ours");
             m.link(m.sandbox.path("link"), m.sandbox.path("elsewhere"));
             // The record is changed after the install, so the real library stays where it is
             // while the registry leads to the link. The link itself has to survive as well as the
             // file behind it.
             writeRegString(pluginKey(), libraryDirValue(), m.sandbox.path("link"));
         },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {"elsewhere/base_x.db", "link"},
         {},
         0,
         "Library: the folder {link} was left as it is"},
        {"uninstall all of a marked library holding a link to a folder outside",
         [](Machine &m) {
             // The library goes whole, and the link inside goes with it, but the file behind the
             // link must survive: the removal may take the link away and must not descend into it.
             writeFile(m.sandbox.path("outside/keep.txt"), "not ours");
             m.link(m.library() + "/linked", m.sandbox.path("outside"));
         },
         [](UninstallChoice &c) { c.uninstallAll = true; },
         {"outside/keep.txt"},
         {"home/ann/Brixelle"},
         0},
        {"temp files when temp is a link",
         [](Machine &m) {
             // The real temp folder has to go first, or the link could not be made under its name.
             QDir(m.library() + "/temp").removeRecursively();
             writeFile(m.sandbox.path("outside/notes.txt"), "not ours");
             m.link(m.library() + "/temp", m.sandbox.path("outside"));
         },
         [](UninstallChoice &c) { c.tempFiles = true; },
         {"outside/notes.txt"},
         {},
         0},
        {"a read-only module stays, and so does its record",
         [](Machine &m) { makeReadOnly(m.module("2019")); },
         [](UninstallChoice &) {},
         {"Autodesk/3ds Max 2019/plugins/Brixelle_2019x64.dlt"},
         {"Autodesk/3ds Max 2021/plugins/Brixelle_2021x64.dlt"},
         1},
    };
    return cases;
}

// What a row does to the machine before the run.
using MachineStaging = std::function<void(Machine &)>;
// What another user who may write the download folder does to a file there.
using FileSwap = std::function<bool(const QString &path, const QByteArray &planted)>;

// A library archive like the sample, whose startup script is another's.
QByteArray plantedLibrary(const QString &beside)
{
    QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
    files["bx_lister.ms"] = "print \"planted\"";
    const QString path = beside + ".planted.zip";
    SignedServer::writeArchive(path, files);
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(MachineStaging)
Q_DECLARE_METATYPE(FileSwap)

class WorkersTest : public QObject
{
    Q_OBJECT

private slots:
    void installReportsWhatItDidAndWhy_data();
    void installReportsWhatItDidAndWhy();
    void removalReportsAndKeepsWhatIsNotOurs_data();
    void removalReportsAndKeepsWhatIsNotOurs();
    void libraryRemovalDecision();
    void registryThatCannotBeWrittenIsReported();
    void damagedEntryOfASignedLibrary();
    void downloadSwappedAfterItsCheck_data();
    void downloadSwappedAfterItsCheck();
    void libraryFileChangedAfterUnpacking_data();
    void libraryFileChangedAfterUnpacking();
    void libraryFolderForAllUsers_data();
    void libraryFolderForAllUsers();
    void failedDownloadsLeaveNoNotes_data();
    void failedDownloadsLeaveNoNotes();
};

// The stagings touch only what belongs to 2019, so "2021" and "Library" are expected as done in
// each row: trouble with one version must not stop the others.
void WorkersTest::installReportsWhatItDidAndWhy_data()
{
    QTest::addColumn<MachineStaging>("stage");
    QTest::addColumn<QStringList>("done");
    QTest::addColumn<QString>("failure"); // part of the one failure expected; empty: none
    QTest::addColumn<bool>("module2019"); // whether 2019's module is the new one, and recorded
    QTest::newRow("everything whole")
        << MachineStaging([](Machine &) {}) << QStringList {"2019", "2021", "Library"} << QString()
        << true;
    // Only the module is overwritten; the signature beside it still belongs to the old body.
    QTest::newRow("a module changed after it was saved") << MachineStaging([](Machine &) {
        writeFile(downloadedFilePath(moduleName("2019")), "tampered");
    }) << QStringList {"2021", "Library"} << QString("2019: the download's signature was refused")
                                                         << false;
    // The signature is still there but its module is not, and the failure must speak of the
    // download's arrival, not of a refused signature.
    QTest::newRow("a module that never arrived")
        << MachineStaging([](Machine &) { QFile::remove(downloadedFilePath(moduleName("2019"))); })
        << QStringList {"2021", "Library"} << QString("2019: the download did not arrive whole")
        << false;
    QTest::newRow("a read-only module in the way") << MachineStaging([](Machine &m) {
        // The old text differs from "module for 2019", so the comparison in the test shows whether
        // the file was replaced.
        writeFile(m.module("2019"), "kept");
        makeReadOnly(m.module("2019"));
    }) << QStringList {"2021", "Library"} << QString("2019: the module could not be copied")
                                                   << false;
    // The module itself is placed and recorded here, so module2019 is true although "2019" is
    // missing from the done list: a single icon that fails is enough to keep the version off it.
    QTest::newRow("a read-only icon in 3ds Max") << MachineStaging([](Machine &m) {
        const QString icon =
            m.hosts.value("2019").absolutePath() + "/UI_ln/Icons/bx_lister_16a.bmp";
        writeFile(icon, "kept");
        makeReadOnly(icon);
    }) << QStringList {"2021", "Library"}
                                                 << QString("2019: 1 of 10 scripts and icons could "
                                                            "not be copied")
                                                 << true;
}

void WorkersTest::installReportsWhatItDidAndWhy()
{
    QFETCH(MachineStaging, stage);
    QFETCH(QStringList, done);
    QFETCH(QString, failure);
    QFETCH(bool, module2019);
    Machine machine;
    stage(machine);
    const SetupReport report = machine.install();
    // The order in which the worker lists its parts does not matter, so both lists are sorted
    // before they are compared.
    QStringList reported = report.done;
    reported.sort();
    done.sort();
    QCOMPARE(reported, done);
    // The count is checked before first() is called, which must not happen on an empty list; a
    // failed QCOMPARE leaves the function.
    QCOMPARE(report.failures.size(), failure.isEmpty() ? 0 : 1);
    if (!failure.isEmpty())
        QVERIFY2(report.failures.first().english().startsWith(failure),
                 qPrintable(report.failures.first().english()));
    // The module and its record go together: a row either has the new module and a recorded
    // directory, or neither. The second comparison is negated because it asks whether the record
    // is empty.
    QCOMPARE(readFile(machine.module("2019")) == "module for 2019", module2019);
    QCOMPARE(recorded(pluginVersionKey("2019"), installDirValue()).isEmpty(), !module2019);
    // No staging touches the library, so it must be marked and recorded in each row, whatever
    // became of 2019.
    QVERIFY(isMarkedLibrary(machine.library()));
    QCOMPARE(recorded(pluginKey(), libraryDirValue()), machine.library());
}

void WorkersTest::removalReportsAndKeepsWhatIsNotOurs_data()
{
    // Only the position goes through the data table, and the test looks the row up again.
    // RemovalCase therefore needs no declaration as a Qt metatype.
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < removalCases().size(); ++i)
        QTest::newRow(removalCases()[i].name) << int(i);
}

void WorkersTest::removalReportsAndKeepsWhatIsNotOurs()
{
    QFETCH(int, index);
    const RemovalCase &c = removalCases()[std::size_t(index)];
    Machine machine;
    // After a failed install the checks on the removal would say nothing, so the test ends here.
    QVERIFY(!machine.install().failed());
    c.stage(machine);
    // This comes before the removal, because a row whose link could not be made has lost the thing
    // it tests.
    if (!machine.skipReason.isEmpty())
        QSKIP(qPrintable(machine.skipReason));
    const SetupReport report = machine.uninstall(c.choose);
    QCOMPARE(report.failures.size(), c.failures);
    QCOMPARE(report.notes.size(), c.note.isEmpty() ? 0 : 1);
    // Paths in a note have the system's own separators, so the placeholders are filled in the same
    // form. The note is copied first, since replace changes the string in place and the row is
    // const.
    if (!c.note.isEmpty())
        QVERIFY2(
            report.notes.first().english().startsWith(
                QString(c.note)
                    .replace("{library}", QDir::toNativeSeparators(machine.library()))
                    .replace("{link}", QDir::toNativeSeparators(machine.sandbox.path("link")))),
            qPrintable(report.notes.first().english()));
    // exists() follows a link to its target, so isSymLink() is asked too: a kept link counts even
    // if what it points at is gone.
    for (const QString &path : c.kept)
        QVERIFY2(QFileInfo(machine.sandbox.path(path)).exists()
                     || QFileInfo(machine.sandbox.path(path)).isSymLink(),
                 qPrintable(path));
    for (const QString &path : c.gone)
        QVERIFY2(!QFileInfo::exists(machine.sandbox.path(path)), qPrintable(path));
    // The version is fixed as 2019 here, so a new row that expects failures has to fail for 2019
    // too. As long as the module stays its record must stay, or a later removal could not find it.
    if (c.failures)
        QCOMPARE(recorded(pluginVersionKey("2019"), installDirValue()), machine.plugins("2019"));
}

// Another process holds the user's hive for longer than a write waits: nothing can be recorded
// or removed, and the report and the log say so for each record, with the reason; the records
// of the earlier installation all stay.
void WorkersTest::registryThatCannotBeWrittenIsReported()
{
    Machine machine;
    // This install, made before the hold, writes the records that the last two checks expect to
    // find unchanged.
    QVERIFY(!machine.install().failed());
    const QString held = "another program has held the registry for more than five seconds";
    // Both reports are declared outside the block so that they can be examined after the hold has
    // ended.
    SetupReport installed;
    SetupReport report;
    {
        // The hold lasts until the closing brace, so both workers run under it, while the log and
        // the registry are read after it is given up.
        const RegistryBlock block(machine.sandbox.path("registry"));
        // Without a hold the writes would succeed and the messages below would never appear.
        if (!block.isBlocking())
            QSKIP("This system's registry cannot be held by another process.");
        installed = machine.install();
        report = machine.uninstall([](UninstallChoice &c) { c.uninstallAll = true; });
    }
    // Nothing is placed where it could not be noted first, so that no removal would find it.
    QVERIFY2(
        inEnglish(installed.failures)
            .contains("2019: nothing was placed, as the registry could not note where: " + held),
        qPrintable(inEnglish(installed.failures).join('\n')));
    const QStringList log = machine.sandbox.logLines();
    // Exactly one line is expected for this value: the refused write is logged once, and the
    // install does not go on to log it again.
    const QStringList refusedWrites =
        log.filter("error: registry value could not be written: HKEY_CURRENT_USER\\"
                   + pluginVersionKey("2019") + "\\PendingInstalldir: " + held);
    QCOMPARE(refusedWrites.size(), 1);
    // The whole list is compared, so the order counts: first the two versions, then the plug-in's
    // key, each with the same reason at its end.
    QCOMPARE(inEnglish(report.failures),
             (QStringList {"2019: its record in the registry could not be removed: " + held,
                           "2021: its record in the registry could not be removed: " + held,
                           "Registry: the plug-in's key could not be removed: " + held}));
    // Removing the library's files does not hang on the registry, so the library is reported as
    // done although no record could be removed.
    QVERIFY(report.done == QStringList {"Library"});
    QCOMPARE(recorded(pluginVersionKey("2019"), installDirValue()), machine.plugins("2019"));
    QCOMPARE(recorded(pluginKey(), libraryDirValue()), machine.library());
}

// Asks libraryRemoval for its decision on one path after another and compares it with the expected
// one; no folder is removed here. The list of cases is put together first, then the sandbox paths
// are marked, and only then are the decisions taken.
void WorkersTest::libraryRemovalDecision()
{
    Machine machine;
    machine.install();
    const QString maxDir = machine.hosts.value("2019").absolutePath();
    QFile::link(machine.library(), machine.sandbox.path("library-link"));
    struct Case
    {
        QString path;
        LibraryRemoval expected;
    };
    // Home is one of the system's own directories on Windows (the profile), not elsewhere; a
    // system directory or one that holds one is left as it is.
    const auto homeRemoval = [](const QString &path) {
        // The slash at the end makes startsWith compare whole names: /home/an/ does not match
        // /home/ann/. A match means that the path is a system directory or holds one.
        const QString directory = QDir(path).absolutePath() + '/';
        for (const platform::SystemDirectory &system : platform::systemDirectories()) {
            const QString systemPath =
                QDir(QString::fromStdU16String(system.path)).absolutePath() + '/';
            if (systemPath.startsWith(directory, Qt::CaseInsensitive))
                return LibraryRemoval::Nothing;
        }
        return LibraryRemoval::OwnFilesOnly;
    };
    // The folder home/ann comes twice: written as the library's path with "/.." it must give
    // Nothing, as the relative paths do, while written plainly it gets what homeRemoval works out.
    QList<Case> cases = {
        {machine.library(), LibraryRemoval::Whole},
        {machine.sandbox.path("library-link"), LibraryRemoval::Nothing},
        {machine.library() + "/..", LibraryRemoval::Nothing},
        {".", LibraryRemoval::Nothing},
        {"Brixelle", LibraryRemoval::Nothing},
        {QDir::rootPath(), LibraryRemoval::Nothing},
        {maxDir, LibraryRemoval::OwnFilesOnly},
        {machine.sandbox.path("Autodesk"), LibraryRemoval::OwnFilesOnly},
        {machine.sandbox.path("home/ann"), homeRemoval(machine.sandbox.path("home/ann"))},
        {machine.sandbox.path("home"), homeRemoval(machine.sandbox.path("home"))},
    };
    // The system's own directories, and what lies inside those that are the system's whole.
    for (const platform::SystemDirectory &system : platform::systemDirectories()) {
        // Forward slashes let the path be joined with '/' below.
        const QString path = QDir::fromNativeSeparators(QString::fromStdU16String(system.path));
        cases.append({path, LibraryRemoval::Nothing});
        // The first subdirectory stands for whatever lies inside. An empty listing adds no case,
        // and neither does a system directory whose within is not set.
        const QStringList inside = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (system.within && !inside.isEmpty())
            cases.append({path + '/' + inside.first(), LibraryRemoval::Nothing});
    }
    // The folders docs/uninstall-all.md names, whatever the platform layer's own list says.
    const QStringList named =
        QOperatingSystemVersion::currentType() == QOperatingSystemVersion::Windows
        ? QStringList {"C:/Windows", "C:/Program Files"}
        : QStringList {"/etc", "/usr", "/var", "/opt"};
    for (const QString &path : named) {
        // A folder that is not there could come out as Nothing for that reason alone, so the test
        // stops instead of counting it.
        QVERIFY2(QFileInfo(path).isDir(), qPrintable(path + " is not here to be tried"));
        cases.append({path, LibraryRemoval::Nothing});
    }
    // Marked as a library, a 3ds Max directory, its parent, home or home's parent still are
    // not removed whole. Only the sandbox is marked: a test never writes into the system's
    // own directories, which must come out Nothing unmarked as they are.
    for (const auto &c : cases) {
        // Relative paths and the system's directories do not begin with the sandbox's root and so
        // stay unmarked. The library's path with "/.." does begin with it, and leads to home/ann,
        // still inside.
        if (c.path.startsWith(machine.sandbox.root()))
            markAsLibrary(c.path);
    }
    // Every case is tried and every wrong one named, not just the first.
    QStringList wrong;
    for (const auto &c : cases) {
        // The decisions wait for a loop of their own, so each one is taken with all the marks in
        // place, those of folders above and below included.
        if (libraryRemoval(c.path, machine.hosts) != c.expected)
            wrong.append(c.path);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(", ")));
}

// The maker signed a library with one damaged entry: the signature holds, the entry does not.
// Every other file is unpacked and the library recorded; the damaged one is not there at all,
// and the user is told how many files failed.
void WorkersTest::damagedEntryOfASignedLibrary()
{
    Machine machine;
    const QString archive = downloadedFilePath(archiveName());
    QByteArray bytes = readFile(archive);
    const QByteArray name = "base_bricks.db";
    const int nameAt = bytes.indexOf(name); // in the entry's local header, which comes first
    // The fixed part of a ZIP local header is 30 bytes and the name follows it, so a smaller
    // position cannot be right; a name that is not found gives -1 and stops the test here as well.
    QVERIFY(nameAt >= 30);
    // ZIP numbers have their low byte first: 0x90 0x01 gives 0x90 + 0x100 = 400. quint8 keeps a
    // byte above 0x7F from turning negative where char is signed.
    const auto le16 = [&bytes](int at) {
        return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
    };
    const int header = nameAt - 30;
    // The packed size is 4 bytes at offset 18, read as two halves, and offset 28 holds the length
    // of the extra field. The name has 14 characters, so without an extra field the data begins 44
    // bytes after the header.
    const int compressed = le16(header + 18) | le16(header + 20) << 16;
    const int data = nameAt + name.size() + le16(header + 28);
    QVERIFY(compressed > 4);
    // Inverts four bytes from the middle of the packed data; with 100 packed bytes these are 50 to
    // 53. The length does not change, so the archive's headers and directory still fit and only
    // this entry's content is damaged.
    for (int i = 0; i < 4; ++i)
        bytes[data + compressed / 2 + i] = char(~bytes[data + compressed / 2 + i]);
    writeFile(archive, bytes);
    // Signed again after the change, since the earlier signature no longer fits the bytes and the
    // test would then be about a refused archive, not a damaged entry.
    QVERIFY(SignedServer::sign(archive));

    const SetupReport report = machine.install();
    // The total counts the damaged entry as well.
    QCOMPARE(inEnglish(report.failures),
             QStringList {"Library: 1 of " + QString::number(SignedServer::sampleLibrary().size())
                          + " files could not be unpacked"});
    // Nothing of the damaged entry may be left under its name, not even a part.
    QVERIFY(!QFileInfo::exists(machine.library() + "/base_bricks.db"));
    QCOMPARE(readFile(machine.library() + "/bx_lister.ms"),
             SignedServer::sampleLibrary().value("bx_lister.ms"));
    QCOMPARE(recorded(pluginKey(), libraryDirValue()), machine.library());
    // The modules do not depend on the library's archive, so both versions are done in spite of
    // the failure.
    QVERIFY(report.done.contains("2019") && report.done.contains("2021"));
    const QStringList log = machine.sandbox.logLines();
    // Only the beginning and the end of the line are compared, so the wording and the path in
    // between are left open.
    QVERIFY2(std::any_of(log.cbegin(), log.cend(),
                         [](const QString &line) {
                             return line.startsWith("could not unpack")
                                 && line.endsWith("base_bricks.db");
                         }),
             qPrintable(log.join('\n')));
}

// Between the check of a download and its use, whoever may write the download folder puts other
// bytes in its place. What is installed is what was checked, or nothing: on Windows the swap
// itself is refused while the file is held, elsewhere the held file is no longer the path's.
void WorkersTest::downloadSwappedAfterItsCheck_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileSwap>("swap");
    const FileSwap renamedOver = [](const QString &path, const QByteArray &planted) {
        writeFile(path + ".planted", planted);
        return platform::replaceFile((path + ".planted").toStdU16String(), path.toStdU16String());
    };
    const FileSwap writtenAnew = [](const QString &path, const QByteArray &planted) {
        if (!QFile::remove(path))
            return false;
        writeFile(path, planted);
        return true;
    };
    const FileSwap writtenOver = [](const QString &path, const QByteArray &planted) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(planted) == planted.size();
    };
    for (const QString &name : {moduleName("2019"), archiveName()}) {
        QTest::newRow(qPrintable(name + ", another renamed over it")) << name << renamedOver;
        QTest::newRow(qPrintable(name + ", removed and written anew")) << name << writtenAnew;
        if (platform::backslashIsSeparator())
            // Elsewhere its owner, which the test is, may always write it in place.
            QTest::newRow(qPrintable(name + ", written over")) << name << writtenOver;
    }
}

void WorkersTest::downloadSwappedAfterItsCheck()
{
    QFETCH(QString, name);
    QFETCH(FileSwap, swap);
    Machine machine;
    const QString path = downloadedFilePath(name);
    const QByteArray planted =
        name == archiveName() ? plantedLibrary(path) : QByteArray("planted module");
    InstallWorker worker(machine.selection({"2019", "2021"}), machine.hosts);
    QStringList swapped;
    worker.setVerifiedListener([&](const QString &checked) {
        if (QFileInfo(checked).fileName() == name) {
            swapped.append(swap(checked, planted) ? "swapped" : "refused");
            if (platform::backslashIsSeparator())
                QCOMPARE(swapped.last(), QString("refused"));
        }
    });
    const SetupReport report = worker.run();
    QCOMPARE(swapped.size(), 1);
    const QStringList installed = {machine.module("2019"), machine.library() + "/bx_lister.ms",
                                   machine.hostFile("2019", "/scripts/Startup/bx_lister.ms"),
                                   machine.hostFile("2021", "/scripts/Startup/bx_lister.ms")};
    const QList<QByteArray> checked = {"module for 2019",
                                       SignedServer::sampleLibrary().value("bx_lister.ms"),
                                       SignedServer::sampleLibrary().value("bx_lister.ms"),
                                       SignedServer::sampleLibrary().value("bx_lister.ms")};
    for (int i = 0; i < installed.size(); ++i) {
        if (QFileInfo::exists(installed[i]))
            QVERIFY2(readFile(installed[i]) == checked[i], qPrintable(installed[i]));
        else
            QVERIFY2(report.failed(), qPrintable(installed[i] + " is missing, and no failure"));
    }
}

// The library folder is written after the unpacking, before the versions are installed (for all
// users it is a folder every user reads, and may have written before): what lands in 3ds Max's
// own folders is the verified archive's, never the folder's.
void WorkersTest::libraryFileChangedAfterUnpacking_data()
{
    QTest::addColumn<bool>("forAllUsers");
    QTest::newRow("for the user") << false;
    QTest::newRow("for all users") << true;
}

void WorkersTest::libraryFileChangedAfterUnpacking()
{
    QFETCH(bool, forAllUsers);
    Machine machine;
    InstallWorker worker(machine.selection({"2019"}), machine.hosts, forAllUsers);
    worker.installLibrary();
    QVERIFY(QFileInfo::exists(machine.library() + "/bx_lister.ms"));
    for (const QString file : {"/bx_lister.ms", "/icons/bx_lister_16a.bmp"}) {
        QFile::remove(machine.library() + file);
        writeFile(machine.library() + file, "planted");
    }
    const SetupReport report = worker.installVersions({});
    QCOMPARE(inEnglish(report.failures), QStringList());
    const QMap<QString, QByteArray> library = SignedServer::sampleLibrary();
    for (const HostFile &file : hostFiles) {
        const QString source = QString(file.source).mid(1).replace('\\', '/');
        QCOMPARE(readFile(machine.hostFile("2019", QString(file.target).replace('\\', '/'))),
                 library.value(source));
    }

    // Without a verified archive in this run, the library for all users is not taken from.
    QFile::remove(downloadedFilePath(archiveName()));
    QFile::remove(machine.hostFile("2019", "/scripts/Startup/bx_lister.ms"));
    InstallSelection moduleOnly = machine.selection({"2019"});
    moduleOnly[libraryLabel()].first = false;
    const SetupReport again = InstallWorker(moduleOnly, machine.hosts, forAllUsers).run();
    if (forAllUsers) {
        QCOMPARE(inEnglish(again.failures),
                 QStringList {"2019: 10 of 10 scripts and icons could not be copied into 3ds Max"});
        QVERIFY(!QFileInfo::exists(machine.hostFile("2019", "/scripts/Startup/bx_lister.ms")));
    } else {
        // The user's own folder is theirs alone: what they put there is theirs to install.
        QCOMPARE(inEnglish(again.failures), QStringList());
        QCOMPARE(readFile(machine.hostFile("2019", "/scripts/Startup/bx_lister.ms")),
                 QByteArray("planted"));
    }
}

// For all users, the library folder is one every user reads and only administrators and the
// system write, even where one that everyone could write was there first; a user's own library
// folder keeps the access it had.
void WorkersTest::libraryFolderForAllUsers_data()
{
    QTest::addColumn<bool>("forAllUsers");
    QTest::addColumn<bool>("madeBefore"); // writable by everyone
    // A user's new library folder is made as any folder of theirs, which is not told here.
    QTest::newRow("for all users, a new folder") << true << false;
    QTest::newRow("for all users, a folder everyone could write") << true << true;
    QTest::newRow("for the user, a folder everyone could write") << false << true;
}

void WorkersTest::libraryFolderForAllUsers()
{
    QFETCH(bool, forAllUsers);
    QFETCH(bool, madeBefore);
    Machine machine;
    const std::u16string library = machine.library().toStdU16String();
    if (madeBefore) {
        QVERIFY(QDir().mkpath(machine.library()));
        QVERIFY(fileaccess::letEveryoneWrite(library));
    }
    const std::string before = fileaccess::storedAccess(library);
    const SetupReport report =
        InstallWorker(machine.selection({"2019"}), machine.hosts, forAllUsers).run();
    QCOMPARE(inEnglish(report.failures), QStringList());
    const std::string after = fileaccess::storedAccess(library);
    if (!forAllUsers) {
        QCOMPARE(after, before);
        return;
    }
    if (fileaccess::systemKeepsAccess())
        QCOMPARE(after, fileaccess::machineDirectoryAccess());
    else
        QCOMPARE(fileaccess::canonicalAccess(platform::machineDirectorySecurity()),
                 fileaccess::machineDirectoryAccess());
    QVERIFY2(!fileaccess::othersMayWrite(library), after.c_str());
}

void WorkersTest::failedDownloadsLeaveNoNotes_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("nothing arrived")
        << QStringList {moduleName("2019"), moduleName("2021"), archiveName()};
    QTest::newRow("the library did not arrive") << QStringList {archiveName()};
}

// Downloads that failed place nothing: no empty library folder, and no note of files to find
// for a version that has none; versions whose module arrived are recorded, and told to lack
// their scripts and icons where the library did not come.
void WorkersTest::failedDownloadsLeaveNoNotes()
{
    QFETCH(QStringList, missing);
    Machine machine;
    for (const QString &name : missing)
        QFile::remove(downloadedFilePath(name));
    const SetupReport report = machine.install();
    QVERIFY(!QFileInfo::exists(machine.library()));
    QCOMPARE(pluginrecord::interruptedLibraryDirectory(), QString());
    for (const QString label : {"2019", "2021"}) {
        const bool arrived = !missing.contains(moduleName(label));
        QCOMPARE(pluginrecord::interruptedPluginDirectory(label), QString());
        QCOMPARE(pluginrecord::pluginDirectory(label).isEmpty(), !arrived);
        const QStringList told = inEnglish(report.failures).filter(label + ": ");
        if (arrived)
            QVERIFY2(told.filter("scripts and icons could not be copied").size() == 1,
                     qPrintable(told.join('\n')));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(WorkersTest)
#include "workers_test.moc"
