// An update of the library by its changed entries, run as the real program against the tests'
// nginx: what it fetches (the server's log counts it), what it leaves on the disk against a fresh
// installation of the same version, what it refuses, and what a kill leaves for the next run.
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "website.h"

#include "archive/libraryindex.h"
#include "hosts/pluginlayout.h"

#include <algorithm>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <zip.h>

namespace {

using Files = QMap<QString, QByteArray>;
// When each file was last changed, in minutes after the first version was made.
using Times = QMap<QString, int>;

struct Release
{
    Files files;
    Times times;
};

QByteArray contentsOf(const QString &name, int edition)
{
    // Compressible, and different for every file and edition.
    QByteArray bytes;
    QRandomGenerator words(static_cast<quint32>(qHash(name) ^ uint(edition)));
    const int size = 2000 + int(words.bounded(30000));
    while (bytes.size() < size)
        bytes += "brick " + QByteArray::number(words.bounded(500)) + " of " + name.toUtf8() + '\n';
    return bytes;
}

Release firstRelease()
{
    Release release;
    release.files = SignedServer::sampleLibrary();
    for (int i = 0; i < 40; ++i)
        release.files.insert(QStringLiteral("data/part_%1.db").arg(i, 2, 10, QLatin1Char('0')),
                             contentsOf(QString::number(i), 1));
    release.files.insert("docs/", QByteArray());
    release.files.insert("docs/readme.txt", "Brixelle's bricks, version 1");
    for (const QString &name : release.files.keys())
        release.times.insert(name, 0);
    return release;
}

// Two of the 40 parts and a script changed, two files new, two parts dropped.
Release secondRelease()
{
    Release release = firstRelease();
    for (const char *changed : {"data/part_03.db", "data/part_17.db"}) {
        release.files[changed] = contentsOf(changed, 2);
        release.times[changed] = 90;
    }
    release.files["Macro_bx_lister.mcr"] = "macroScript bx_lister category:\"Brixelle 2\" ()";
    release.times["Macro_bx_lister.mcr"] = 95;
    release.files.insert("data/new_1.db", contentsOf("new_1", 2));
    release.files.insert("extras/new_2.txt", "new in version 2");
    release.times.insert("data/new_1.db", 100);
    release.times.insert("extras/new_2.txt", 100);
    for (const char *dropped : {"data/part_30.db", "data/part_31.db"}) {
        release.files.remove(dropped);
        release.times.remove(dropped);
    }
    return release;
}

// A real writer's archive (minizip), with each file's time.
QByteArray archiveOf(const Release &release, const QString &path)
{
    QFile::remove(path);
    zipFile archive = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    bool written = archive != nullptr;
    const QDateTime base(QDate(2026, 11, 2), QTime(9, 30));
    for (auto file = release.files.cbegin(); written && file != release.files.cend(); ++file) {
        const QDateTime when = base.addSecs(60 * release.times.value(file.key()));
        zip_fileinfo info {};
        info.tmz_date.tm_year = uInt(when.date().year());
        info.tmz_date.tm_mon = uInt(when.date().month() - 1);
        info.tmz_date.tm_mday = uInt(when.date().day());
        info.tmz_date.tm_hour = uInt(when.time().hour());
        info.tmz_date.tm_min = uInt(when.time().minute());
        if (file.key().endsWith('/'))
            info.external_fa = 0x10; // FAT's directory attribute
        written = zipOpenNewFileInZip64(archive, file.key().toUtf8().constData(), &info, nullptr, 0,
                                        nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0)
                == ZIP_OK
            && zipWriteInFileInZip(archive, file.value().constData(), uint(file.value().size()))
                == ZIP_OK
            && zipCloseFileInZip(archive) == ZIP_OK;
    }
    written = archive && zipClose(archive, nullptr) == ZIP_OK && written;
    return written ? readFile(path) : QByteArray();
}

archive::LibraryIndex indexOf(const QString &archivePath)
{
    archive::LibraryIndex index;
    std::string why;
    if (!archive::LibraryIndex::fromArchive(archivePath.toStdU16String(), index, why))
        qWarning("%s", why.c_str());
    return index;
}

// What a tree holds: every file and folder below it with its bytes, time and whether it is
// read-only. The setup's own files (its marker, the index it keeps) carry the time of their
// writing, which no installation sets.
QMap<QString, QString> snapshot(const QString &root)
{
    QMap<QString, QString> tree;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QFileInfo info = entries.fileInfo();
        QString description = info.isDir() ? QStringLiteral("folder") : QString();
        const bool ours = info.fileName().startsWith(QLatin1String(".brixelle-"));
        if (info.isFile())
            description =
                QString::fromLatin1(
                    QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256).toHex())
                + QStringLiteral(" %1 %2")
                      .arg(ours ? 0 : info.lastModified().toSecsSinceEpoch())
                      .arg(info.isWritable() ? "rw" : "ro");
        tree.insert(path.mid(root.size() + 1), description);
    }
    return tree;
}

QString treeDifference(const QMap<QString, QString> &actual, const QMap<QString, QString> &expected)
{
    QStringList lines;
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry) {
        if (actual.value(entry.key()) != entry.value())
            lines << QStringLiteral("%1: %2, expected %3")
                         .arg(entry.key(), actual.value(entry.key(), "missing"), entry.value());
    }
    for (auto entry = actual.cbegin(); entry != actual.cend(); ++entry) {
        if (!expected.contains(entry.key()))
            lines << entry.key() + QStringLiteral(": not expected");
    }
    return lines.join('\n');
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A machine with 3ds Max 2021 whose library comes from a site on the tests' nginx.
struct Machine : SetupMachine
{
    WebSite site;
    QString via; // the server's rule the downloads go through ("no-ranges/")
    QString exitAfter; // "TEXT|N": the runs end as if killed after that line of the log

    Machine()
        : SetupMachine({"2021"}, 23)
    {
        site.publish("plugins/" + pluginlayout::moduleName("2021"), "module for 2021");
    }

    // Publishes a release: its archive, and its index unless told not to.
    archive::LibraryIndex publish(const Release &release, bool withIndex = true)
    {
        const QString archivePath = sandbox.path("made/home.zip");
        QDir().mkpath(sandbox.path("made"));
        const QByteArray bytes = archiveOf(release, archivePath);
        site.publish("home.zip", bytes);
        const archive::LibraryIndex index = indexOf(archivePath);
        const QString indexPath = site.homedir() + "/home.zip.index";
        QFile::remove(indexPath);
        QFile::remove(indexPath + ".minisig");
        if (withIndex)
            site.publish("home.zip.index", QByteArray::fromStdString(index.toText()));
        return index;
    }

    Run install(const QString &library)
    {
        QProcess setup;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "no-gui-expected");
        if (!exitAfter.isEmpty())
            environment.insert("BRIXELLE_TEST_EXIT_AFTER", exitAfter);
        setup.setProcessEnvironment(environment);
        setup.start(BRIXELLE_SETUP_PROGRAM,
                    {"--install", "--accept-licence", "--quiet", "--versions", "2021", "--source",
                     site.address("http", via), "--library", library});
        setup.waitForFinished(120000);
        return {setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1,
                QString::fromLocal8Bit(setup.readAllStandardOutput()),
                QString::fromLocal8Bit(setup.readAllStandardError())};
    }

    // The server's log lines of home.zip from the line `from` on.
    QStringList archiveTransfers(int from) const
    {
        return site.transfers().mid(from).filter(QRegularExpression("/home\\.zip "));
    }
};

qint64 sentBytes(const QStringList &transfers)
{
    qint64 sum = 0;
    static const QRegularExpression sent("sent=(\\d+)");
    for (const QString &line : transfers)
        sum += sent.match(line).captured(1).toLongLong();
    return sum;
}

// The index's spans of the entries that are new or changed against another index, and the
// bytes of the directory after the last one.
qint64 changedBytes(const archive::LibraryIndex &from, const archive::LibraryIndex &to)
{
    qint64 sum = 0;
    std::uint64_t entriesEnd = 0;
    for (const archive::LibraryIndexEntry &entry : to.entries) {
        entriesEnd = std::max(entriesEnd, entry.offset + entry.span);
        const bool kept = std::any_of(from.entries.cbegin(), from.entries.cend(),
                                      [&entry](const archive::LibraryIndexEntry &old) {
                                          return old.name == entry.name && old.hash == entry.hash
                                              && old.size == entry.size;
                                      });
        if (!kept)
            sum += qint64(entry.span);
    }
    return sum + qint64(to.archiveSize - entriesEnd);
}

QStringList leftovers(const QString &root)
{
    QStringList found;
    QDirIterator entries(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        if (path.endsWith(".brixelle-new") || path.endsWith(".brixelle-update"))
            found << path;
    }
    return found;
}

} // namespace

class LibraryUpdateTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyChangedEntriesAreFetched();
    void wholeArchiveWhereTheUpdateCannotGoByEntries_data();
    void wholeArchiveWhereTheUpdateCannotGoByEntries();
    void refusedUpdateInstallsNothing_data();
    void refusedUpdateInstallsNothing();
    void killedUpdateIsFinishedByTheNextRun_data();
    void killedUpdateIsFinishedByTheNextRun();
};

// The expected trees: a fresh installation of each release into a library of its own.
struct Expected
{
    QMap<QString, QString> first;
    QMap<QString, QString> second;
};

Expected freshInstallations(Machine &machine)
{
    Expected expected;
    const Release releases[] = {firstRelease(), secondRelease()};
    QMap<QString, QString> *trees[] = {&expected.first, &expected.second};
    for (int i = 0; i < 2; ++i) {
        machine.publish(releases[i]);
        const QString library = machine.sandbox.path(QStringLiteral("fresh%1").arg(i + 1));
        const Run run = machine.install(library);
        if (run.exitCode == 0)
            *trees[i] = snapshot(library);
        else
            qWarning("a fresh installation failed (%d): %s", run.exitCode, qPrintable(run.err));
    }
    return expected;
}

void LibraryUpdateTest::onlyChangedEntriesAreFetched()
{
    Machine machine;
    if (!machine.site.missing().isEmpty())
        QSKIP(qPrintable(machine.site.missing()));
    const Expected expected = freshInstallations(machine);
    QVERIFY(!expected.first.isEmpty() && !expected.second.isEmpty());
    QVERIFY(expected.second.contains(".brixelle-index"));

    const archive::LibraryIndex first = machine.publish(firstRelease());
    const QString library = machine.library();
    Run run = machine.install(library);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(snapshot(library), expected.first);

    const archive::LibraryIndex second = machine.publish(secondRelease());
    const int logged = machine.site.transfers().size();
    run = machine.install(library);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err + run.out));
    const QString difference = treeDifference(snapshot(library), expected.second);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(leftovers(library).isEmpty());

    // Ranges only, each answered as one, and no more bytes than the changed entries' spans and
    // the directory, bar the gaps merged between spans that lie close.
    const QStringList transfers = machine.archiveTransfers(logged);
    QVERIFY(!transfers.isEmpty());
    for (const QString &line : transfers)
        QVERIFY2(line.contains(" 206 range=bytes="), qPrintable(line));
    const qint64 needed = changedBytes(first, second);
    const qint64 sent = sentBytes(transfers);
    QVERIFY2(sent >= needed && sent <= needed + 4096 * transfers.size(),
             qPrintable(QStringLiteral("%1 bytes sent for %2 needed").arg(sent).arg(needed)));
    QVERIFY2(sent * 5 < qint64(second.archiveSize),
             qPrintable(QStringLiteral("%1 of %2").arg(sent).arg(second.archiveSize)));
    // Five entries changed or new, and the directory: never one request for each entry.
    QVERIFY2(transfers.size() <= 6, qPrintable(transfers.join('\n')));

    // What the new version brought into 3ds Max came from the updated library.
    QCOMPARE(readFile(machine.hostFile("2021", "\\MacroScripts\\Macro_bx_lister.mcr")),
             secondRelease().files.value("Macro_bx_lister.mcr"));

    // Nothing changed: the archive's signature is the installed release's, so nothing of the
    // archive is fetched, and nothing is written.
    const int again = machine.site.transfers().size();
    const QDateTime indexWritten = QFileInfo(library + "/.brixelle-index").lastModified();
    run = machine.install(library);
    QCOMPARE(QFileInfo(library + "/.brixelle-index").lastModified(), indexWritten);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(machine.archiveTransfers(again), QStringList());
    QVERIFY(treeDifference(snapshot(library), expected.second).isEmpty());
}

void LibraryUpdateTest::wholeArchiveWhereTheUpdateCannotGoByEntries_data()
{
    QTest::addColumn<QString>("via");
    QTest::addColumn<bool>("withIndex");
    QTest::newRow("server without Range") << "no-ranges/" << true;
    QTest::newRow("release without an index") << "" << false;
}

void LibraryUpdateTest::wholeArchiveWhereTheUpdateCannotGoByEntries()
{
    QFETCH(QString, via);
    QFETCH(bool, withIndex);
    Machine machine;
    if (!machine.site.missing().isEmpty())
        QSKIP(qPrintable(machine.site.missing()));
    const Expected expected = freshInstallations(machine);
    machine.via = via;
    machine.publish(firstRelease());
    QCOMPARE(machine.install(machine.library()).exitCode, 0);

    const archive::LibraryIndex second = machine.publish(secondRelease(), withIndex);
    const int logged = machine.site.transfers().size();
    const Run run = machine.install(machine.library());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // A server that ignores Range is found out by the first answer, which is cut off there.
    const QStringList transfers = machine.archiveTransfers(logged);
    QVERIFY2(transfers.filter(" 206 ").isEmpty(), qPrintable(transfers.join('\n')));
    QVERIFY2(!transfers.isEmpty()
                 && sentBytes(transfers.mid(transfers.size() - 1)) == qint64(second.archiveSize),
             qPrintable(transfers.join('\n')));
    QMap<QString, QString> wanted = expected.second;
    // Unpacked from an archive that came without an index, the library keeps none.
    if (!withIndex)
        wanted.remove(".brixelle-index");
    // A whole archive leaves what the new version dropped, as an installation over an old one
    // always has.
    QMap<QString, QString> got = snapshot(machine.library());
    for (const char *dropped : {"data/part_30.db", "data/part_31.db"})
        QVERIFY(got.take(dropped) == expected.first.value(dropped));
    const QString difference = treeDifference(got, wanted);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void LibraryUpdateTest::refusedUpdateInstallsNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("forged index") << "forged"
                                  << "home.zip.index is refused: its signature";
    QTest::newRow("index of another archive's size")
        << "size"
        << "home.zip.index does not match home.zip: the archive is";
    QTest::newRow("span that the local header disagrees with")
        << "span"
        << "home.zip.index does not match home.zip: the entry data/part_03.db";
    QTest::newRow("entry whose bytes differ from the index")
        << "hash"
        << "data/part_17.db is refused: its bytes do not match the library's index";
}

void LibraryUpdateTest::refusedUpdateInstallsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Machine machine;
    if (!machine.site.missing().isEmpty())
        QSKIP(qPrintable(machine.site.missing()));
    machine.publish(firstRelease());
    QCOMPARE(machine.install(machine.library()).exitCode, 0);
    const QMap<QString, QString> before = snapshot(machine.library());

    archive::LibraryIndex index = machine.publish(secondRelease());
    const QString indexPath = machine.site.homedir() + "/home.zip.index";
    const auto entryNamed = [&index](const char *name) -> archive::LibraryIndexEntry & {
        return *std::find_if(
            index.entries.begin(), index.entries.end(),
            [name](const archive::LibraryIndexEntry &entry) { return entry.name == name; });
    };
    if (fault == "forged") {
        // Changed after it was signed.
        entryNamed("data/part_03.db").size += 1;
        writeFile(indexPath, QByteArray::fromStdString(index.toText()));
    } else {
        if (fault == "size")
            index.archiveSize += 100;
        if (fault == "span")
            entryNamed("data/part_03.db").span -= 1;
        if (fault == "hash")
            entryNamed("data/part_17.db").hash[7] ^= 1;
        machine.site.publish("home.zip.index", QByteArray::fromStdString(index.toText()));
    }
    const Run run = machine.install(machine.library());
    QCOMPARE(run.exitCode, 5);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    const QString difference = treeDifference(snapshot(machine.library()), before);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void LibraryUpdateTest::killedUpdateIsFinishedByTheNextRun_data()
{
    QTest::addColumn<QString>("exitAfter");
    // Five files are staged and put in place, two are removed.
    const int staged = 1 + int(QRandomGenerator::global()->bounded(5));
    const int updated = 1 + int(QRandomGenerator::global()->bounded(5));
    QTest::newRow("planned") << "bytes in |1";
    QTest::newRow("fetched") << "updating the library in|1";
    QTest::newRow("first staged") << "staged: |1";
    QTest::addRow("staged at random (%d)", staged) << QStringLiteral("staged: |%1").arg(staged);
    QTest::newRow("all staged") << "library update staged|1";
    QTest::newRow("first in place") << "updated: |1";
    QTest::addRow("in place at random (%d)", updated)
        << QStringLiteral("updated: |%1").arg(updated);
    QTest::newRow("first removed") << "removed, as the new version dropped it|1";
    QTest::newRow("swapped in") << "library update swapped in|1";
}

void LibraryUpdateTest::killedUpdateIsFinishedByTheNextRun()
{
    QFETCH(QString, exitAfter);
    Machine machine;
    if (!machine.site.missing().isEmpty())
        QSKIP(qPrintable(machine.site.missing()));
    const Expected expected = freshInstallations(machine);
    machine.publish(firstRelease());
    QCOMPARE(machine.install(machine.library()).exitCode, 0);
    machine.publish(secondRelease());

    machine.exitAfter = exitAfter;
    QCOMPARE(machine.install(machine.library()).exitCode, 137);
    // Old or new whole, bar what the note tells the next run to finish.
    QMap<QString, QString> left = snapshot(machine.library());
    const bool swapping =
        readFile(machine.library() + "/.brixelle-update").contains("\nswapping\n");
    for (const QString &name : left.keys()) {
        if (name.endsWith(".brixelle-new") || name == ".brixelle-update")
            left.remove(name);
    }
    // A new folder that holds only staged files belongs to neither version yet: the deepest
    // first, as the keys are sorted.
    const QStringList names = left.keys();
    for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString &name = *it;
        const bool holdsOthers = std::any_of(left.keyBegin(), left.keyEnd(), [&](const QString &k) {
            return k.startsWith(name + '/');
        });
        if (!holdsOthers && !expected.first.contains(name)
            && QFileInfo(machine.library() + '/' + name).isDir())
            left.remove(name);
    }
    QVERIFY2(swapping || left == expected.first || left == expected.second,
             qPrintable(treeDifference(left, expected.first)));

    machine.exitAfter.clear();
    const Run run = machine.install(machine.library());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString difference = treeDifference(snapshot(machine.library()), expected.second);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QVERIFY(leftovers(machine.library()).isEmpty());
}

QTEST_MAIN(LibraryUpdateTest)
#include "libraryupdate_test.moc"
