// What a screen reader hears of a run's outcome and of the downloads: read through Qt's
// accessibility interfaces, the same ones UI Automation and AT-SPI are fed from.
#include "modalanswer.h"
#include "pageactions.h"
#include "sandbox.h"
#include "setupmachine.h"
#include "signedserver.h"
#include "testhttpserver.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/windowlanguage.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

const QStringList kLabels {"2019", "2021"};

QString moduleFile(const QString &label)
{
    return "plugins/" + pluginlayout::moduleName(label);
}

// 3ds Max 2019 and 2021, and a download server with everything for them but what a row takes
// off it.
struct Machine : SetupMachine
{
    SignedServer server {sandbox};

    explicit Machine(const QStringList &missing = {})
        : SetupMachine(kLabels, 21)
    {
        for (const QString &label : kLabels)
            server.publish(moduleFile(label), "module " + label.toLatin1());
        server.publishLibrary(SignedServer::sampleLibrary());
        for (const QString &file : missing) {
            QFile::remove(server.homedir() + "/" + file);
            QFile::remove(server.homedir() + "/" + file + ".minisig");
        }
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
    }
};

QString translated(const char *source)
{
    return QCoreApplication::translate("OutcomeWords", source);
}

struct Heard
{
    QString name;
    QString description;
    QString onFirstFocus;
};

// What the end page says through the accessibility layer: the page's name and description,
// and the description of the control the focus reaches first.
Heard heardOnTheEndPage(BrixelleSetupDlg &window)
{
    Heard heard;
    QAccessibleInterface *page = QAccessible::queryAccessibleInterface(window.currentPage());
    if (!page)
        return heard;
    heard.name = page->text(QAccessible::Name);
    heard.description = page->text(QAccessible::Description);
    if (QWidget *focused = window.currentPage()->focusWidget()) {
        if (QAccessibleInterface *control = QAccessible::queryAccessibleInterface(focused))
            heard.onFirstFocus = control->text(QAccessible::Description);
    }
    return heard;
}

// What an accessible object's text and value were, read every few milliseconds while this
// lives: a screen reader asks the same interface when it is told of a change.
class AccessibleWatch : public QObject
{
public:
    explicit AccessibleWatch(QWidget *watched)
        : interface(QAccessible::queryAccessibleInterface(watched))
    {
        startTimer(2);
    }
    QStringList names;
    QList<int> values;

    // Reads the object once more, as a screen reader does when told of a change.
    void look()
    {
        if (!interface || !interface->isValid())
            return;
        const QString name = interface->text(QAccessible::Name);
        if (!name.isEmpty() && (names.isEmpty() || names.last() != name))
            names.append(name);
        if (QAccessibleValueInterface *value = interface->valueInterface()) {
            const int now = value->currentValue().toInt();
            if (values.isEmpty() || values.last() != now)
                values.append(now);
        }
    }

protected:
    void timerEvent(QTimerEvent *) override { look(); }

private:
    QAccessibleInterface *interface;
};

} // namespace

class ScreenReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void installationOutcomeIsTrue_data();
    void installationOutcomeIsTrue();
    void removalOutcomeIsTrue_data();
    void removalOutcomeIsTrue();
    void progressHasAValueAndItsEndIsAnnounced();
};

void ScreenReaderTest::installationOutcomeIsTrue_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("missing"); // taken off the server
    QTest::addColumn<QString>("headline"); // the English source
    QTest::addColumn<QStringList>("notDone"); // named among what was not done
    for (const char *language : {"en", "de"}) {
        QTest::addRow("%s: every download fails", language)
            << language << QStringList {moduleFile("2019"), moduleFile("2021"), "home.zip"}
            << "Brixelle could not be installed." << QStringList {"2019", "2021"};
        QTest::addRow("%s: one version of two fails", language)
            << language << QStringList {moduleFile("2021")}
            << "Brixelle has been installed only in part." << QStringList {"2021"};
        QTest::addRow("%s: everything arrives", language)
            << language << QStringList {} << "Brixelle has been installed." << QStringList {};
    }
}

void ScreenReaderTest::installationOutcomeIsTrue()
{
    QFETCH(QString, language);
    QFETCH(QStringList, missing);
    QFETCH(QString, headline);
    QFETCH(QStringList, notDone);
    const WindowLanguage loaded(language);
    Machine machine(missing);
    BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::InstallPage);
    for (QCheckBox *box : window.currentPage()->findChildren<QCheckBox *>()) {
        if (box->isEnabled())
            tick(box, true);
    }
    ModalAnswers answers(QVector<QMessageBox::StandardButton>(8, QMessageBox::Ok).toList());
    clickButton(window.currentPage(), QCoreApplication::translate("installPage", "Install"));
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    settle();

    const Heard heard = heardOnTheEndPage(window);
    QCOMPARE(heard.name, translated(headline.toUtf8().constData()));
    if (language != "en")
        QVERIFY2(heard.name != headline, qPrintable(heard.name));
    QVERIFY2(heard.onFirstFocus.startsWith(heard.name), qPrintable(heard.onFirstFocus));
    if (notDone.isEmpty()) {
        QCOMPARE(heard.description, QString());
        return;
    }
    // Each failure the boxes told is told again, in the same words.
    for (const QString &label : notDone)
        QVERIFY2(heard.description.contains(label), qPrintable(heard.description));
    QVERIFY(!answers.details.isEmpty());
    for (const QString &line : answers.details.last().split('\n').first().split("; "))
        QVERIFY2(heard.description.contains(line), qPrintable(line + " | " + heard.description));
    const bool somethingDone = missing.size() < 3;
    QCOMPARE(heard.description.contains(translated("Done: %1.").section("%1", 0, 0)),
             somethingDone);
    if (somethingDone) {
        QVERIFY2(heard.description.contains("2019"), qPrintable(heard.description));
        // The library is named in the window's language, as the boxes name it.
        QVERIFY2(heard.description.contains(
                     pluginlayout::shownLabel(pluginlayout::libraryLabel()).shown()),
                 qPrintable(heard.description));
    }
}

void ScreenReaderTest::removalOutcomeIsTrue_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("oneStays");
    for (const char *language : {"en", "de"}) {
        QTest::addRow("%s: one module cannot be removed", language) << language << true;
        QTest::addRow("%s: everything goes", language) << language << false;
    }
}

void ScreenReaderTest::removalOutcomeIsTrue()
{
    QFETCH(QString, language);
    QFETCH(bool, oneStays);
    const WindowLanguage loaded(language);
    Machine machine;
    for (const QString &label : kLabels) {
        writeFile(machine.module(label), "module");
        writeRegString(pluginVersionKey(label), pluginlayout::installDirValue(),
                       machine.plugins(label));
    }
    if (oneStays) {
        // A folder in the module's place cannot be removed as the module.
        QFile::remove(machine.module("2021"));
        writeFile(machine.module("2021") + "/in use", "a folder in the module's place");
    }
    BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::UninstallPage);
    ModalAnswers answers(QVector<QMessageBox::StandardButton>(4, QMessageBox::Ok).toList());
    clickButton(window.currentPage(), QCoreApplication::translate("unInstallPage", "Uninstall"));
    QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
    settle();

    const Heard heard = heardOnTheEndPage(window);
    if (!oneStays) {
        QCOMPARE(heard.name, translated("Brixelle has been removed."));
        QCOMPARE(heard.description, QString());
        return;
    }
    QCOMPARE(heard.name, translated("Brixelle has been removed only in part."));
    QVERIFY2(heard.description.contains("2021"), qPrintable(heard.description));
    QVERIFY2(heard.description.contains("2019"), qPrintable(heard.description)); // done
    QVERIFY2(heard.onFirstFocus.startsWith(heard.name), qPrintable(heard.onFirstFocus));
}

void ScreenReaderTest::progressHasAValueAndItsEndIsAnnounced()
{
    // A module that arrives a byte at a time, one that arrives at once, and one that is not
    // there; the two that end quickly end far apart, so that each announcement can be heard.
    const QByteArray slowBody("0123456789");
    TestHttpServer server;
    server.route("/slow.dlt", {200, slowBody, TestHttpServer::Fault::Slow, {}, 0});
    server.serve("/slow.dlt.minisig", SignedServer::signatureFor("slow.dlt", slowBody));
    server.serve("/quick.dlt", "quick");
    server.serve("/quick.dlt.minisig", SignedServer::signatureFor("quick.dlt", "quick"));
    server.holdBack("/gone.dlt.minisig", 700);
    Sandbox sandbox;
    QWidget parent;
    ModalAnswers answers({QMessageBox::Ok});
    DownloadManager dialog(&parent, 3);
    QSignalSpy finished(&dialog, &DownloadManager::finished);
    dialog.show();
    auto *announcement = dialog.findChild<QLabel *>(QStringLiteral("ANNOUNCEMENT"));
    QVERIFY(announcement);
    AccessibleWatch heard(announcement);
    for (const char *file : {"slow.dlt", "quick.dlt", "gone.dlt"})
        dialog.requestDownload(QUrl(server.baseUrl() + file));

    QWidget *bar = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (DownloadWidget *row : dialog.runningRows()) {
                for (QWidget *child : row->findChildren<QWidget *>()) {
                    if (row->fileName() == "slow.dlt" && child->accessibleName() == "slow.dlt")
                        bar = child;
                }
            }
            return bar != nullptr;
        }(),
        kWorkTimeoutMs);
    QAccessibleInterface *barInterface = QAccessible::queryAccessibleInterface(bar);
    QCOMPARE(barInterface->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface *value = barInterface->valueInterface();
    QVERIFY2(value, "the bar has no value for assistive technology");
    QCOMPARE(value->minimumValue().toInt(), 0);
    const int maximum = value->maximumValue().toInt();
    QVERIFY(maximum > 0);
    // Part of the body is in: the value says how much.
    QTRY_VERIFY_WITH_TIMEOUT(value->currentValue().toInt() > 0, kWorkTimeoutMs);
    const int part = value->currentValue().toInt();
    QVERIFY2(part < maximum, qPrintable(QString::number(part)));

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWorkTimeoutMs);
    // The last ending may come just before the dialog says it has finished.
    heard.look();
    for (const QString &said : {DownloadManager::tr("quick.dlt has been downloaded."),
                                DownloadManager::tr("The download of %1 failed.").arg("gone.dlt"),
                                DownloadManager::tr("slow.dlt has been downloaded.")})
        QVERIFY2(heard.names.contains(said), qPrintable(heard.names.join(" | ")));
}

QTEST_MAIN(ScreenReaderTest)
#include "screenreader_test.moc"
