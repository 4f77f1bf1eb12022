// The maker's publishing tool, run as the real program: what it refuses, with which exit code and
// words, and a release it publishes, served by the tests' nginx and installed and updated by the
// real setup.
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "website.h"

#include "archive/libraryindex.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "platform/paths.h"
#include "verify/blake2b512.h"
#include "verify/signaturecheck.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <zip.h>

namespace {

using Entries = QList<QPair<QByteArray, QByteArray>>; // a ZIP's names and contents, in order
using Variables = QMap<QString, QString>;

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run runProgram(const QString &program, const QStringList &arguments,
               const Variables &variables = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Neither program shows a window here; the Windows one carries no offscreen platform.
    environment.insert("QT_QPA_PLATFORM", "no-gui-expected");
    environment.remove("BRIXELLE_KEY_PASSWORD");
    for (auto variable = variables.cbegin(); variable != variables.cend(); ++variable)
        environment.insert(variable.key(), variable.value());
    process.setProcessEnvironment(environment);
    // No terminal to ask a password on, as in a build job.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(180000))
        process.kill();
    process.waitForFinished();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QString devKey()
{
    return QStringLiteral(BRIXELLE_DEV_SECRET_KEY);
}

QString protectedKeyFile()
{
    return QStringLiteral(BRIXELLE_SOURCE_DIR "/tests/fixtures/dev-protected.key");
}

QString devPublicKey()
{
    return QStringLiteral(BRIXELLE_SOURCE_DIR "/tests/fixtures/dev.pub");
}

// A ZIP written by minizip, entries in the order given, a name as often as it is given; stored
// rather than deflated on request, so that a test can find an entry's bytes in the file.
bool writeZip(const QString &path, const Entries &entries, bool stored = false)
{
    QFile::remove(path);
    QDir().mkpath(QFileInfo(path).path());
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!archive)
        return false;
    bool written = true;
    for (const auto &entry : entries) {
        zip_fileinfo info {};
        written = written
            && zipOpenNewFileInZip64(archive, entry.first.constData(), &info, nullptr, 0, nullptr,
                                     0, nullptr, stored ? 0 : Z_DEFLATED,
                                     stored ? 0 : Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(archive, entry.second.constData(),
                                   static_cast<unsigned>(entry.second.size()))
                == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    return zipClose(archive, nullptr) == ZIP_OK && written;
}

// The files the setup copies into 3ds Max, and more, as a release's library holds them.
Entries libraryEntries(const QByteArray &release)
{
    Entries entries;
    const QMap<QString, QByteArray> sample = SignedServer::sampleLibrary();
    for (auto file = sample.cbegin(); file != sample.cend(); ++file)
        entries.append({file.key().toUtf8(), file.value() + " " + release});
    return entries;
}

QByteArray moduleBody(const QString &label, const QByteArray &release)
{
    return "module " + release + " for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm');
}

// A release folder as the maker has it before publishing: home.zip and the modules.
void makeRelease(const QString &folder, const QByteArray &release, const Entries &library)
{
    QVERIFY(writeZip(folder + "/home.zip", library));
    for (const char *label : {"2019", "2021"})
        writeFile(folder + "/plugins/" + pluginlayout::moduleName(label),
                  moduleBody(label, release));
}

Run publish(const QString &release, const QString &out, const QString &version,
            const QString &lastVersion, const QString &key = devKey(),
            const Variables &variables = {}, const QStringList &more = {})
{
    return runProgram(QStringLiteral(BRIXELLE_PUBLISH_PROGRAM),
                      QStringList {"--release", release, "--key", key, "--version", version,
                                   "--last-version", lastVersion, "--out", out}
                          + more,
                      variables);
}

// Whether the folder holds nothing that a run of the tool left, whole or not.
bool leftNothing(const QString &out)
{
    return !QFileInfo::exists(out) && !QFileInfo::exists(out + ".partial");
}

// The signature of a published file, checked as the setup checks it; its version, or why not.
QString signedVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "unreadable";
    verify::StreamingCheck check(readFile(path + ".minisig").toStdString(),
                                 readFile(devPublicKey()).toStdString(),
                                 QFileInfo(path).fileName().toStdString());
    const auto version = check.version();
    const QByteArray body = file.readAll();
    check.update(reinterpret_cast<const unsigned char *>(body.constData()),
                 static_cast<std::size_t>(body.size()));
    if (check.finish() != verify::Verdict::Authentic || !version)
        return "refused";
    return QString::fromStdString(version->toString());
}

// The real minisign's verdict, on the Linux build, which signs its own fixtures with it; the
// Windows build's suites have no minisign.exe to start.
void checkWithMinisign(const QString &path, const QString &version)
{
    if (platform::backslashIsSeparator())
        return;
    const QString minisign = QStandardPaths::findExecutable("minisign");
    QVERIFY2(!minisign.isEmpty(), "no minisign on this system");
    const Run run = runProgram(minisign, {"-V", "-p", devPublicKey(), "-m", path});
    QVERIFY2(run.exitCode == 0, qPrintable(path + ": " + run.err + run.out));
    QVERIFY2(run.out.contains("file:" + QFileInfo(path).fileName() + "\tversion:" + version),
             qPrintable(run.out));
}

QByteArray blake2b512(const QByteArray &bytes)
{
    verify::Blake2b512 hash;
    verify::Blake2b512::Digest digest {};
    if (!hash.restart()
        || !hash.update(reinterpret_cast<const unsigned char *>(bytes.constData()),
                        static_cast<std::size_t>(bytes.size()))
        || !hash.finish(digest))
        return {};
    return QByteArray(reinterpret_cast<const char *>(digest.data()), 64);
}

// The index beside a published archive describes each entry where the archive holds it: its
// local header there with its name, and the size and BLAKE2b-512 of what the ZIP was made from.
void checkIndex(const QString &homedir, const Entries &library)
{
    const QByteArray archive = readFile(homedir + "/home.zip");
    archive::LibraryIndex index;
    std::string why;
    QVERIFY2(archive::LibraryIndex::parse(readFile(homedir + "/home.zip.index").toStdString(),
                                          index, why),
             why.c_str());
    QCOMPARE(index.archiveSize, static_cast<std::uint64_t>(archive.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(index.archiveHash.data()), 64),
             blake2b512(archive));
    QCOMPARE(index.entries.size(), static_cast<std::size_t>(library.size()));
    for (int i = 0; i < library.size(); ++i) {
        const archive::LibraryIndexEntry &entry = index.entries[static_cast<std::size_t>(i)];
        const int at = static_cast<int>(entry.offset);
        QCOMPARE(archive.mid(at, 4), QByteArray("PK\x03\x04"));
        const int nameLength = static_cast<unsigned char>(archive[at + 26])
            | static_cast<unsigned char>(archive[at + 27]) << 8;
        QCOMPARE(archive.mid(at + 30, nameLength), library[i].first);
        QCOMPARE(QByteArray::fromStdString(entry.name), library[i].first);
        QCOMPARE(entry.size, static_cast<std::uint64_t>(library[i].second.size()));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(entry.hash.data()), 64),
                 blake2b512(library[i].second));
        QVERIFY(entry.offset + entry.span <= static_cast<std::uint64_t>(archive.size()));
    }
}

// The upload folder's homedir/, placed on the site as the maker's upload would: every file as
// written, none signed again.
void upload(const QString &out, WebSite &site)
{
    const QString homedir = out + "/homedir";
    QDirIterator files(homedir, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        writeFile(site.homedir() + path.mid(homedir.size()), readFile(path));
        ++count;
    }
    QVERIFY(count > 0);
}

} // namespace

class PublishTest : public QObject
{
    Q_OBJECT

private slots:
    void publishInstallPublishAgainUpdate();
    void archiveRefused_data();
    void archiveRefused();
    void versionNotNewerRefused_data();
    void versionNotNewerRefused();
    void protectedKey_data();
    void protectedKey();
    void damagedKeyRefused();
    void releaseFolderRefused_data();
    void releaseFolderRefused();
    void leftoverOfAStoppedRunGoes();
    void manifestsForTheSetupProgram_data();
    void manifestsForTheSetupProgram();
};

void PublishTest::publishInstallPublishAgainUpdate()
{
    WebSite site;
    if (!site.missing().isEmpty())
        QSKIP(qPrintable(site.missing()));
    SetupMachine machine({"2019", "2021"}, 21);
    const QString work = machine.sandbox.path("maker");
    const auto install = [&] {
        return runProgram(QStringLiteral(BRIXELLE_SETUP_PROGRAM),
                          {"--install", "--accept-licence", "--quiet", "--all-versions", "--source",
                           site.address("http")});
    };
    const auto installed = [&](const QByteArray &release) {
        for (const char *label : {"2019", "2021"}) {
            QCOMPARE(readFile(machine.module(label)), moduleBody(label, release));
            QCOMPARE(readFile(machine.hostFile(label, "\\MacroScripts\\Macro_bx_lister.mcr")),
                     SignedServer::sampleLibrary().value("Macro_bx_lister.mcr") + " " + release);
        }
        QCOMPARE(readFile(machine.library() + "/base_bricks.db"),
                 SignedServer::sampleLibrary().value("base_bricks.db") + " " + release);
        // The versions the tool signed are the ones the installation records.
        for (const char *label : {"2019", "2021"})
            QCOMPARE(QString::fromStdString(pluginrecord::moduleVersion(label).toString()),
                     QString(release));
        QCOMPARE(QString::fromStdString(pluginrecord::libraryVersion().toString()),
                 QString(release));
    };
    const auto published = [&](const QString &out, const QString &version) {
        const QStringList files = {"home.zip", "home.zip.index", "plugins/Brixelle_2019x64.dlt",
                                   "plugins/Brixelle_2021x64.dlt"};
        for (const QString &file : files) {
            const QString path = out + "/homedir/" + file;
            QCOMPARE(signedVersion(path), version);
            checkWithMinisign(path, version);
        }
    };

    makeRelease(work + "/release-1.0", "1.0", libraryEntries("1.0"));
    Run run = publish(work + "/release-1.0", work + "/upload-1.0", "1.0", "none");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY2(run.out.contains(QDir::toNativeSeparators(work + "/upload-1.0/homedir")),
             qPrintable(run.out));
    published(work + "/upload-1.0", "1.0");
    checkIndex(work + "/upload-1.0/homedir", libraryEntries("1.0"));
    upload(work + "/upload-1.0", site);
    run = install();
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    installed("1.0");

    // The next release changes every file, and drops an entry of the library.
    Entries next;
    for (const auto &entry : libraryEntries("1.1")) {
        if (entry.first != "temp/scratch.tmp")
            next.append(entry);
    }
    makeRelease(work + "/release-1.1", "1.1", next);
    run = publish(work + "/release-1.1", work + "/upload-1.1", "1.1", "1.0");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    published(work + "/upload-1.1", "1.1");
    checkIndex(work + "/upload-1.1/homedir", next);
    upload(work + "/upload-1.1", site);
    run = install();
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    installed("1.1");

    // A mirror that serves the older release again, signed as it was, replaces nothing.
    upload(work + "/upload-1.0", site);
    run = install();
    QVERIFY2(run.exitCode == 5, qPrintable(run.err + run.out));
    QVERIFY2(run.err.contains("1.0"), qPrintable(run.err));
    installed("1.1");
}

void PublishTest::archiveRefused_data()
{
    QTest::addColumn<Entries>("extra");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    const QString escapes = "leaves the library folder";
    const QString windows = "Windows reads the name as another";
    QTest::newRow("parent folder")
        << Entries {{"../escape.txt", "x"}} << false << "../escape.txt" << escapes;
    QTest::newRow("parent inside")
        << Entries {{"icons/../../up.txt", "x"}} << false << "icons/../../up.txt" << escapes;
    QTest::newRow("backslash parent")
        << Entries {{"..\\escape.txt", "x"}} << false << "..\\escape.txt" << escapes;
    QTest::newRow("absolute") << Entries {{"/etc/escape.txt", "x"}} << false << "/etc/escape.txt"
                              << escapes;
    QTest::newRow("drive") << Entries {{"C:/escape.txt", "x"}} << false << "C:/escape.txt"
                           << escapes;
    QTest::newRow("device") << Entries {{"icons/CON.bmp", "x"}} << false << "icons/CON.bmp"
                            << windows;
    QTest::newRow("stream") << Entries {{"base.db:hidden", "x"}} << false << "base.db:hidden"
                            << windows;
    QTest::newRow("trailing dot") << Entries {{"notes.", "x"}} << false << "notes." << windows;
    QTest::newRow("same name") << Entries {{"bx_lister.ms", "again"}} << false << "bx_lister.ms"
                               << "the same file as the entry bx_lister.ms";
    QTest::newRow("same name in another case")
        << Entries {{"ICONS/BX_LISTER_16A.BMP", "again"}} << false << "ICONS/BX_LISTER_16A.BMP"
        << "the same file as the entry icons/bx_lister_16a.bmp";
    QTest::newRow("file where a folder is") << Entries {{"icons", "x"}} << false << "icons"
                                            << "a file where the entry";
    QTest::newRow("not UTF-8") << Entries {{"caf\xe9.txt", "x"}} << false << "caf"
                               << "not UTF-8";
    QTest::newRow("damaged data") << Entries {{"damaged.db", "DAMAGED-BYTES-HERE"}} << true
                                  << "damaged.db"
                                  << "does not match its CRC-32";
}

void PublishTest::archiveRefused()
{
    QFETCH(Entries, extra);
    QFETCH(bool, damaged);
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    Sandbox sandbox;
    const QString release = sandbox.path("release");
    makeRelease(release, "1.0", libraryEntries("1.0") + extra);
    if (damaged) {
        // Stored, so that one byte of the entry's data can be changed after its CRC was taken.
        QVERIFY(writeZip(release + "/home.zip", libraryEntries("1.0") + extra, true));
        QByteArray bytes = readFile(release + "/home.zip");
        const int at = bytes.indexOf("DAMAGED-BYTES-HERE");
        QVERIFY(at > 0);
        bytes[at] = 'd';
        writeFile(release + "/home.zip", bytes);
    }
    const Run run = publish(release, sandbox.path("upload"), "1.0", "none");
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains("home.zip is refused: " + entry), qPrintable(run.err));
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QVERIFY(leftNothing(sandbox.path("upload")));
}

void PublishTest::versionNotNewerRefused_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("equal") << "1.1"
                           << "1.1" << 2
                           << "version 1.1 is not newer than the last "
                              "one published, 1.1";
    QTest::newRow("equal with a zero") << "1.1"
                                       << "1.1.0" << 2 << "not newer";
    QTest::newRow("older by number, not text") << "1.9"
                                               << "1.10" << 2 << "not newer";
    QTest::newRow("older") << "0.9"
                           << "1.0" << 2 << "not newer";
    QTest::newRow("not a version") << "1.0-beta"
                                   << "none" << 1
                                   << "--version 1.0-beta is not "
                                      "a version";
    QTest::newRow("last not a version") << "2.0"
                                        << "latest" << 1 << "--last-version latest";
}

void PublishTest::versionNotNewerRefused()
{
    QFETCH(QString, version);
    QFETCH(QString, last);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    Sandbox sandbox;
    makeRelease(sandbox.path("release"), "1.0", libraryEntries("1.0"));
    const Run run = publish(sandbox.path("release"), sandbox.path("upload"), version, last);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QVERIFY(leftNothing(sandbox.path("upload")));
}

void PublishTest::protectedKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Variables>("variables");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("right password")
        << protectedKeyFile() << Variables {{"BRIXELLE_KEY_PASSWORD", "correct horse"}} << 0 << "";
    QTest::newRow("wrong password")
        << protectedKeyFile() << Variables {{"BRIXELLE_KEY_PASSWORD", "correct hors"}} << 3
        << "the password does not open the key";
    QTest::newRow("no password and no terminal")
        << protectedKeyFile() << Variables {} << 3 << "is protected by a password";
    QTest::newRow("no key") << QString(BRIXELLE_SOURCE_DIR "/tests/fixtures/missing.key")
                            << Variables {} << 3 << "cannot be read";
    QTest::newRow("a public key") << devPublicKey() << Variables {} << 3
                                  << "is not a minisign secret key";
}

void PublishTest::protectedKey()
{
    QFETCH(QString, key);
    QFETCH(Variables, variables);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    Sandbox sandbox;
    makeRelease(sandbox.path("release"), "2.0", libraryEntries("2.0"));
    const QString out = sandbox.path("upload");
    const Run run = publish(sandbox.path("release"), out, "2.0", "1.0", key, variables);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    if (exitCode != 0) {
        QVERIFY(leftNothing(out));
        return;
    }
    // The password took the key that the setup trusts: its signatures verify.
    QCOMPARE(signedVersion(out + "/homedir/home.zip"), QString("2.0"));
    checkWithMinisign(out + "/homedir/plugins/Brixelle_2021x64.dlt", "2.0");
}

// A key without a password has no checksum that holds (minisign writes none), so one changed
// byte of its secret part would sign with a key that nobody trusts, unless it is caught.
void PublishTest::damagedKeyRefused()
{
    Sandbox sandbox;
    makeRelease(sandbox.path("release"), "1.0", libraryEntries("1.0"));
    QList<QByteArray> lines = readFile(devKey()).split('\n');
    QByteArray key = QByteArray::fromBase64(lines[1]);
    QCOMPARE(key.size(), 158);
    const int inSeed = 2 + 2 + 2 + 32 + 8 + 8 + 8 + 5;
    key[inSeed] = char(key[inSeed] ^ 0x01);
    lines[1] = key.toBase64();
    writeFile(sandbox.path("damaged.key"), lines.join('\n'));
    const QString out = sandbox.path("upload");
    const Run run =
        publish(sandbox.path("release"), out, "1.0", "none", sandbox.path("damaged.key"));
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("is damaged or of a kind not known"), qPrintable(run.err));
    QVERIFY(leftNothing(out));
}

void PublishTest::releaseFolderRefused_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("err");
    QTest::newRow("misnamed module") << "Brixelle_2021x64.dll"
                                     << "Brixelle_2021x64.dll: the setup downloads nothing";
    QTest::newRow("module twice") << "Brixelle_2019x64.dlt"
                                  << "a second module for 3ds Max 2019";
    QTest::newRow("no library") << ""
                                << "no home.zip in it";
}

void PublishTest::releaseFolderRefused()
{
    QFETCH(QString, file);
    QFETCH(QString, err);
    Sandbox sandbox;
    const QString release = sandbox.path("release");
    makeRelease(release, "1.0", libraryEntries("1.0"));
    if (file.isEmpty())
        QVERIFY(QFile::remove(release + "/home.zip"));
    else
        writeFile(release + "/" + file, "stray");
    const Run run = publish(release, sandbox.path("upload"), "1.0", "none");
    QCOMPARE(run.exitCode, 4);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QVERIFY(leftNothing(sandbox.path("upload")));
}

// A run stopped before its end leaves only <out>.partial, never a folder to upload; the next run
// starts that over.
void PublishTest::leftoverOfAStoppedRunGoes()
{
    Sandbox sandbox;
    const QString release = sandbox.path("release");
    makeRelease(release, "1.0", libraryEntries("1.0"));
    const QString out = sandbox.path("upload");
    writeFile(out + ".partial/homedir/plugins/Brixelle_2017x64.dlt", "from the stopped run");
    const Run run = publish(release, out, "1.0", "none");
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(out + ".partial"));
    QVERIFY(!QFileInfo::exists(out + "/homedir/plugins/Brixelle_2017x64.dlt"));
    QCOMPARE(signedVersion(out + "/homedir/plugins/Brixelle_2021x64.dlt"), QString("1.0"));
}

// A program's bytes with a version resource's fixed part, which is all that states its version.
QByteArray programStating(quint16 major, quint16 minor, quint16 patch, quint16 build)
{
    QByteArray fixed("\xbd\x04\xef\xfe\x00\x00\x01\x00", 8);
    for (int copy = 0; copy < 2; ++copy) { // the file version, then the product version
        for (const quint16 number : {minor, major, build, patch}) {
            fixed.append(char(number & 0xff));
            fixed.append(char(number >> 8));
        }
    }
    return "MZ setup program" + QByteArray(3000, 'p') + fixed + QByteArray(1000, 'q');
}

void PublishTest::manifestsForTheSetupProgram_data()
{
    QTest::addColumn<QByteArray>("program");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    const QString url = "https://download.example/brixelle-setup.exe";
    QTest::newRow("its version") << programStating(3, 1, 0, 0)
                                 << QStringList {"--installer-url", url} << 0 << "";
    QTest::newRow("no address") << programStating(3, 1, 0, 0) << QStringList {} << 1
                                << "give --installer-url";
    QTest::newRow("another version")
        << programStating(3, 0, 0, 0) << QStringList {"--installer-url", url} << 4
        << "brixelle-setup.exe states version 3.0.0.0, not 3.1";
    QTest::newRow("no version") << QByteArray("MZ" + QByteArray(4000, 'p'))
                                << QStringList {"--installer-url", url} << 4
                                << "states version none";
    // The version resource that the Windows build compiles into the real program.
    const QString setup = QStringLiteral(BRIXELLE_SETUP_PROGRAM);
    if (setup.endsWith(".exe"))
        QTest::newRow("the build's own program")
            << readFile(setup) << QStringList {"--installer-url", url} << 4
            << QString("states version %1.0, not 3.1").arg(BRIXELLE_VERSION);
}

void PublishTest::manifestsForTheSetupProgram()
{
    QFETCH(QByteArray, program);
    QFETCH(QStringList, more);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    if (exitCode == 0 && QStandardPaths::findExecutable("python3").isEmpty())
        QSKIP("no python3 here to write the package manager's manifests with");
    Sandbox sandbox;
    const QString release = sandbox.path("release");
    makeRelease(release, "3.1", libraryEntries("3.1"));
    writeFile(release + "/brixelle-setup.exe", program);
    const QString out = sandbox.path("upload");
    const Run run = publish(release, out, "3.1", "3.0", devKey(), {}, more);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    if (exitCode != 0) {
        QVERIFY(leftNothing(out));
        return;
    }
    const QByteArray installer = readFile(out + "/winget/Vantorix.Brixelle.installer.yaml");
    QVERIFY2(installer.contains("PackageVersion: '3.1'\n"), installer.constData());
    QVERIFY(installer.contains("InstallerUrl: " + more.last().toUtf8()));
    QVERIFY(installer.contains(
        QCryptographicHash::hash(program, QCryptographicHash::Sha256).toHex().toUpper()));
    QCOMPARE(readFile(out + "/brixelle-setup.exe"), program);
    QCOMPARE(signedVersion(out + "/brixelle-setup.exe"), QString("3.1"));
}

QTEST_GUILESS_MAIN(PublishTest)
#include "publish_test.moc"
