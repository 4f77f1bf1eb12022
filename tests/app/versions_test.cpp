#include "pageactions.h"
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"

#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/installpath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

const QStringList kLabels {"2019", "2021"};

// 3ds Max 2019 and 2021, and a download server that publishes one release of the plug-in at a
// time: its modules and library told apart by the release's tag, signed with `fields` in the
// trusted comment.
struct Releases : SetupMachine
{
    SignedServer server {sandbox};

    Releases()
        : SetupMachine(kLabels, 21)
    {
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }

    static QByteArray moduleBody(const QString &label, const QString &tag)
    {
        return "module for 3ds Max " + label.toLatin1() + " of " + tag.toLatin1()
            + QByteArray(3000, 'm');
    }
    static QMap<QString, QByteArray> libraryOf(const QString &tag)
    {
        QMap<QString, QByteArray> files = SignedServer::sampleLibrary();
        files.insert("bx_lister.ms", "print \"Brixelle " + tag.toLatin1() + "\"");
        files.insert("base_bricks.db", "bricks of " + tag.toLatin1());
        return files;
    }
    void publish(const QString &tag, const QString &fields)
    {
        server.signatureFields = fields;
        for (const QString &label : kLabels)
            server.publish("plugins/" + pluginlayout::moduleName(label), moduleBody(label, tag));
        server.publishLibrary(libraryOf(tag));
    }
    // Every module, the library and the scripts in each 3ds Max are those of the release.
    bool holds(const QString &tag) const
    {
        for (const QString &label : kLabels) {
            if (readFile(module(label)) != moduleBody(label, tag)
                || readFile(hostFile(label, "\\scripts\\Startup\\bx_lister.ms"))
                    != libraryOf(tag).value("bx_lister.ms")
                || QFile::exists(module(label) + pluginlayout::incomingSuffix()))
                return false;
        }
        return readFile(library() + "/base_bricks.db") == libraryOf(tag).value("base_bricks.db");
    }
    // The versions recorded for 2019, 2021 and the library, as the registry holds them.
    QStringList recordedVersions() const
    {
        QStringList versions;
        for (const QString &label : kLabels)
            versions.append(readRegString(platform::RegistryRoot::CurrentUser,
                                          pluginVersionKey(label),
                                          pluginlayout::moduleVersionValue()));
        versions.append(readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                      pluginlayout::libraryVersionValue()));
        return versions;
    }
    // How many times the bodies of the modules and of the library have been asked for.
    QList<int> bodyRequests() const
    {
        QList<int> counts;
        for (const QString &label : kLabels)
            counts.append(server.requestsFor("plugins/" + pluginlayout::moduleName(label)));
        counts.append(server.requestsFor(pluginlayout::archiveName()));
        return counts;
    }
};

struct Run
{
    int exitCode = -1;
    QString err;
};

// The real program with these arguments, while this process's loop serves its downloads.
Run runSetup(const QStringList &arguments)
{
    QProcess setup;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A quiet run makes no window: the platform plug-in it would need must not be asked for.
    environment.insert("QT_QPA_PLATFORM", "no-gui-expected");
    setup.setProcessEnvironment(environment);
    QEventLoop loop;
    QObject::connect(&setup, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QObject::connect(&setup, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(kWorkTimeoutMs, &loop, &QEventLoop::quit);
    setup.start(QStringLiteral(BRIXELLE_SETUP_PROGRAM), arguments);
    loop.exec();
    if (setup.state() != QProcess::NotRunning) {
        setup.kill();
        setup.waitForFinished();
    }
    return {setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1,
            QString::fromLocal8Bit(setup.readAllStandardError())};
}

const QStringList kInstall {"--install", "--accept-licence", "--all-versions", "--quiet"};

// Answers the question about an older download with the keys given, pressed on what has the
// focus, and any other box with its OK; keeps what each said.
class KeyAnswers : public QObject
{
public:
    explicit KeyAnswers(QList<Qt::Key> keys)
        : keys(std::move(keys))
    {
        timer = startTimer(10);
    }
    ~KeyAnswers() override { killTimer(timer); }

    QStringList questions;
    QList<bool> focusedOnNo; // for each question, whether No had the focus as it opened
    QStringList others; // each other box's text and details

protected:
    void timerEvent(QTimerEvent *) override
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        if (box->objectName() != QLatin1String("OLDERVERSIONQUESTION")) {
            others.append(box->text() + '\n' + box->informativeText());
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->reject();
            return;
        }
        questions.append(box->text());
        focusedOnNo.append(box->focusWidget() == box->button(QMessageBox::No));
        for (const Qt::Key key : keys)
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    }

private:
    QList<Qt::Key> keys;
    int timer = 0;
};

void tickRows(BrixelleSetupDlg &window)
{
    for (installPath *row : window.currentPage()->findChildren<installPath *>())
        tick(row->checkBox, true);
}

} // namespace

class VersionsTest : public QObject
{
    Q_OBJECT

private slots:
    void commandLineKeepsNewerUnlessAllowed_data();
    void commandLineKeepsNewerUnlessAllowed();
    void libraryUnpackedInPartIsNoVersion();
    void windowAsksAndTakesTheAnswerFromTheKeys_data();
    void windowAsksAndTakesTheAnswerFromTheKeys();
};

void VersionsTest::commandLineKeepsNewerUnlessAllowed_data()
{
    QTest::addColumn<QString>("installedFields"); // the trusted comment's fields of the first
    QTest::addColumn<QString>("offeredFields"); // ... and of the second release
    QTest::addColumn<bool>("allowDowngrade");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("replaced");
    // Each of 2019, 2021 and Library says this on standard error (%1 its label); or, without
    // %1, standard error says it once.
    QTest::addColumn<QString>("told");
    QTest::addColumn<QString>("recordedAfter");

    QTest::newRow("older refused")
        << "version:1.3"
        << "version:1.2" << false << 5 << false
        << "%1: not replaced: 1.3 is installed and the download is 1.2, an older version"
        << "1.3";
    QTest::newRow("older allowed") << "version:1.3"
                                   << "version:1.2" << true << 0 << true << ""
                                   << "1.2";
    QTest::newRow("the same again, a repair") << "version:1.3"
                                              << "version:1.3" << false << 0 << true << ""
                                              << "1.3";
    QTest::newRow("missing numbers count as zero") << "version:1.2"
                                                   << "version:1.2.0" << false << 0 << true << ""
                                                   << "1.2.0";
    QTest::newRow("newer by number, not by text") << "version:1.9"
                                                  << "version:1.10" << false << 0 << true << ""
                                                  << "1.10";
    QTest::newRow("without a version over one")
        << "version:1.3"
        << "" << false << 5 << false
        << "%1: not replaced: 1.3 is installed and the download carries no version, which "
           "counts as older than every version"
        << "1.3";
    QTest::newRow("a version over an installation without one")
        << ""
        << "version:2027.1.0.3" << false << 0 << true << ""
        << "2027.1.0.3";
    QTest::newRow("a malformed version is refused, allowed or not")
        << "version:1.3"
        << "version:1.2a" << true << 5 << false << "the signature file is malformed"
        << "1.3";
    QTest::newRow("two versions are refused")
        << "version:1.3"
        << "version:1.4\tversion:1.5" << false << 5 << false << "the signature file is malformed"
        << "1.3";
}

void VersionsTest::commandLineKeepsNewerUnlessAllowed()
{
    QFETCH(QString, installedFields);
    QFETCH(QString, offeredFields);
    QFETCH(bool, allowDowngrade);
    QFETCH(int, exitCode);
    QFETCH(bool, replaced);
    QFETCH(QString, told);
    QFETCH(QString, recordedAfter);

    Releases machine;
    machine.publish("first", installedFields);
    const Run first = runSetup(kInstall);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY(machine.holds("first"));
    // Recorded as each file was placed: the version signed beside its name, or none.
    const QString installed = QString(installedFields).remove("version:");
    QCOMPARE(machine.recordedVersions(), QStringList({installed, installed, installed}));

    machine.publish("second", offeredFields);
    QStringList arguments = kInstall;
    if (allowDowngrade)
        arguments.append("--allow-downgrade");
    const QList<int> requestedBefore = machine.bodyRequests();
    const Run second = runSetup(arguments);
    QVERIFY2(second.exitCode == exitCode, qPrintable(second.err));
    // What is not installed is not downloaded either: its signature alone told it apart.
    const QList<int> requestedAfter = machine.bodyRequests();
    for (int row = 0; row < requestedAfter.size(); ++row)
        QVERIFY2((requestedAfter.at(row) > requestedBefore.at(row)) == replaced,
                 qPrintable(second.err));
    QVERIFY2(machine.holds(replaced ? "second" : "first"), qPrintable(second.err));
    QCOMPARE(machine.recordedVersions(),
             QStringList({recordedAfter, recordedAfter, recordedAfter}));
    for (const QString &label : kLabels)
        QCOMPARE(pluginrecord::pluginDirectory(label), machine.plugins(label));
    QCOMPARE(pluginrecord::libraryDirectory(), machine.library());

    if (told.contains("%1")) {
        for (const QString &label : kLabels + QStringList {pluginlayout::libraryLabel()})
            QVERIFY2(second.err.contains(told.arg(label)), qPrintable(second.err));
        QVERIFY2(second.err.contains("Give --allow-downgrade to install the older version."),
                 qPrintable(second.err));
    } else if (!told.isEmpty()) {
        QVERIFY2(second.err.contains(told), qPrintable(second.err));
        QVERIFY2(!second.err.contains("not replaced"), qPrintable(second.err));
    } else {
        QVERIFY2(!second.err.contains("not replaced"), qPrintable(second.err));
    }
}

// A library of which a file could not be unpacked is no version whole: any version, an older one
// too, may finish it.
void VersionsTest::libraryUnpackedInPartIsNoVersion()
{
    Releases machine;
    machine.publish("first", "version:1.3");
    const Run first = runSetup(kInstall);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));

    machine.server.signatureFields = "version:1.4";
    QMap<QString, QByteArray> refusedInPart = Releases::libraryOf("second");
    refusedInPart.insert("icons/nul.txt", "a name that Windows keeps for a device");
    machine.server.publishLibrary(refusedInPart);
    const Run partly = runSetup(kInstall);
    QCOMPARE(partly.exitCode, 5);
    QCOMPARE(readFile(machine.library() + "/base_bricks.db"),
             Releases::libraryOf("second").value("base_bricks.db"));
    QCOMPARE(machine.recordedVersions(), QStringList({"1.3", "1.3", ""}));
    QCOMPARE(pluginrecord::libraryDirectory(), machine.library());

    machine.server.signatureFields = "version:1.2";
    machine.server.publishLibrary(Releases::libraryOf("third"));
    const Run finished = runSetup(kInstall);
    QVERIFY2(finished.exitCode == 0, qPrintable(finished.err));
    QCOMPARE(readFile(machine.library() + "/base_bricks.db"),
             Releases::libraryOf("third").value("base_bricks.db"));
    QCOMPARE(machine.recordedVersions(), QStringList({"1.3", "1.3", "1.2"}));
}

void VersionsTest::windowAsksAndTakesTheAnswerFromTheKeys_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("Enter takes the default, No") << QList<Qt::Key> {Qt::Key_Return} << false;
    QTest::newRow("Esc says No") << QList<Qt::Key> {Qt::Key_Escape} << false;
    QTest::newRow("Tab to Yes, then Space") << QList<Qt::Key> {Qt::Key_Tab, Qt::Key_Space} << true;
}

void VersionsTest::windowAsksAndTakesTheAnswerFromTheKeys()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(bool, replaced);

    Releases machine;
    machine.publish("first", "version:1.3");
    {
        KeyAnswers answers({});
        BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::InstallPage);
        tickRows(window);
        QTest::mouseClick(buttonOn(window.currentPage(), "Install"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
        QVERIFY2(answers.questions.isEmpty() && answers.others.isEmpty(),
                 qPrintable(answers.others.join(" | ")));
    }
    QVERIFY(machine.holds("first"));

    machine.publish("second", "version:1.2");
    KeyAnswers answers(keys);
    BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::InstallPage);
    tickRows(window);
    QTest::mouseClick(buttonOn(window.currentPage(), "Install"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);

    // One question per row, whichever arrived first.
    const QString question = "%1 is installed in version 1.3. The download is version 1.2, an "
                             "older version.\n\nReplace the installed version with the older one?";
    QStringList asked = answers.questions;
    asked.sort();
    QCOMPARE(asked,
             QStringList({question.arg("Brixelle for 3ds Max 2019"),
                          question.arg("Brixelle for 3ds Max 2021"), question.arg("The library")}));
    QCOMPARE(answers.focusedOnNo, QList<bool>({true, true, true}));
    QVERIFY2(machine.holds(replaced ? "second" : "first"), qPrintable(answers.others.join(" | ")));
    const QString recorded = replaced ? "1.2" : "1.3";
    QCOMPARE(machine.recordedVersions(), QStringList({recorded, recorded, recorded}));
    if (replaced) {
        QVERIFY2(answers.others.isEmpty(), qPrintable(answers.others.join(" | ")));
    } else {
        QCOMPARE(answers.others.size(), 1);
        for (const char *label : {"2019", "2021", "Library"})
            QVERIFY2(answers.others.first().contains(
                         QString(label)
                         + QString(": not replaced: 1.3 is installed and the download is 1.2, "
                                   "an older version")),
                     qPrintable(answers.others.first()));
    }
}

QTEST_MAIN(VersionsTest)
#include "versions_test.moc"
