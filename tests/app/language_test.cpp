// The window in each language it speaks: which language a user gets, every text a person reads
// in the window translated (pages, dialogs, boxes, Qt's own buttons, what a screen reader
// speaks), numbers in the language's way, and the log the same in every language.
#include "modalanswer.h"
#include "pageactions.h"
#include "setupmachine.h"
#include "testhttpserver.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "platform/paths.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/downloadwidget.h"
#include "window/installpath.h"
#include "window/proxylogindialog.h"
#include "window/startpage.h"
#include "window/windowlanguage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTextEdit>
#include <QtTest>

#include <optional>

namespace {

// Checks the setup window in English and in six translated languages. The main test walks the
// window twice, once in English and once in the language under test, and compares the two lists of
// texts index by index, so both walks must take the same steps in the same order. A WindowLanguage
// object sets the language for as long as it is in scope, so it is made before the window opens
// and gone before the next one is made. The other tests cover how a language is chosen, the
// command line option, number formatting and the licence text.
const QStringList kLanguages {"de", "fr", "ja", "ko", "pt_BR", "zh_CN"};

// Words that a language writes as English does.
bool sameInLanguage(const QString &language, const QString &text)
{
    // The whole text must match, not a word in it. Korean and Simplified Chinese have no entry, so
    // value() gives an empty list and no text is excused there.
    static const QMap<QString, QStringList> same {{"de", {"OK", "Proxy"}},
                                                  {"fr", {"OK", "Proxy"}},
                                                  {"ja", {"OK"}},
                                                  {"pt_BR", {"OK", "Proxy", "Download"}}};
    return same.value(language).contains(text);
}

// What a text says beyond the names in it (a path, a file, a version, a number): its words.
QStringList wordsOf(const QString &text)
{
    QString words = text;
    words.remove(QRegularExpression(QStringLiteral("\\S*[/\\\\.:]\\S+|\\S*\\d\\S*")));
    QStringList found;
    // Everything but ASCII letters and apostrophes separates words, so a Japanese or Korean text
    // yields only the Latin words left in it. Lower case keeps a change of capitals from hiding an
    // English word.
    for (const QString &word : words.split(QRegularExpression("[^A-Za-z']+"), Qt::SkipEmptyParts))
        found.append(word.toLower());
    return found;
}

// Every text a person reads on this widget and those within it, or hears from a screen
// reader, in the order they were made. Only texts count: what is shown of a scrolled text
// (its scroll bar) depends on its length in each language.
void collect(QWidget *top, QStringList &shown)
{
    QList<QWidget *> widgets {top};
    widgets += top->findChildren<QWidget *>();
    QStringList texts {top->windowTitle()};
    for (QWidget *widget : widgets) {
        // Visibility is judged relative to top, so pages hidden inside the window are passed over,
        // yet a dialog that was never shown can still be read.
        if (widget != top && !widget->isVisibleTo(top))
            continue;
        if (const auto *label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        if (const auto *button = qobject_cast<QAbstractButton *>(widget))
            texts.append(button->text());
        texts += {widget->accessibleName(), widget->accessibleDescription(), widget->toolTip()};
    }
    // Dropping empty texts means that one missing in a single language makes the lists differ in
    // length, which the test checks before it pairs them.
    for (const QString &text : texts) {
        if (!text.isEmpty())
            shown.append(text);
    }
}

// Adds what the boxes said, grouped by kind: all titles, then texts, details and button texts. The
// same boxes met in the same order give matching positions in both languages.
void collect(const ModalAnswers &answers, QStringList &shown)
{
    for (const QString &text :
         answers.titles + answers.texts + answers.details + answers.buttonTexts) {
        if (!text.isEmpty())
            shown.append(text);
    }
}

// A port where nothing listens.
quint16 refusingPort()
{
    // With no port given, the system picks a free one. It is released when probe goes out of
    // scope, so a connection there is refused at once instead of waiting for an answer.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Walks the window as a user would meet every text of it, in the language loaded: the pages,
// the proxy's question, the download dialog with a row and its question, a download refused by
// its signature, an installation whose downloads are refused with its boxes and end page, and
// the install page's own box.
void walk(QStringList &shown, QStringList &log)
{
    SetupMachine machine({"2019", "2021"}, 61);
    writeRegString(pluginVersionKey("2021"), pluginlayout::installDirValue(),
                   machine.plugins("2021"));
    BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::StartPage);
    collect(&window, shown);
    // Started by 3ds Max for its version: other buttons on the first and last pages.
    window.versionGiven = true;
    for (const int page : {BrixelleSetupDlg::StartPage, BrixelleSetupDlg::EndPage}) {
        window.switchPage(page);
        settle();
        collect(&window, shown);
    }
    window.versionGiven = false;
    window.switchPage(BrixelleSetupDlg::UninstallPage);
    settle();
    collect(&window, shown);
    window.switchPage(BrixelleSetupDlg::InstallPage);
    settle();
    collect(&window, shown);

    ProxyLoginDialog proxy(QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.example", 3128), &window);
    collect(&proxy, shown);

    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    {
        DownloadManager dialog(window.currentPage());
        dialog.requestDownload(
            QUrl(QStringLiteral("http://127.0.0.1:%1/homedir/home.zip").arg(silent.serverPort())));
        ModalAnswers answers({QMessageBox::No, QMessageBox::Yes});
        whenFound(
            [&dialog]() -> QWidget * { return dialog.runningRows().isEmpty() ? nullptr : &dialog; },
            [&](QWidget *) {
                collect(&dialog, shown);
                QTest::keyClick(&dialog, Qt::Key_Escape); // answered No
                QTest::keyClick(&dialog, Qt::Key_Escape); // answered Yes: all cancelled
            });
        dialog.exec();
        collect(answers, shown);
    }
    // A signature that is not one: the box gives the check's reason.
    {
        TestHttpServer server;
        server.serve(QStringLiteral("/home.zip"), "a library");
        server.serve(QStringLiteral("/home.zip.minisig"), "not a signature");
        DownloadManager dialog(window.currentPage());
        ModalAnswers answers(QList<QMessageBox::StandardButton> {});
        QSignalSpy finished(&dialog, &DownloadManager::finished);
        dialog.requestDownload(QUrl(server.baseUrl() + QStringLiteral("home.zip")));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kWorkTimeoutMs);
        collect(answers, shown);
    }

    // An empty folder is the page's own refusal.
    auto *library = window.currentPage()->findChildren<installPath *>().last();
    const QString libraryFolder = library->pathEdit->text();
    library->pathEdit->clear();
    {
        ModalAnswers answers({QMessageBox::Ok});
        clickButton(window.currentPage(), QCoreApplication::translate("installPage", "Install"));
        collect(answers, shown);
    }
    library->pathEdit->setText(libraryFolder);

    writeRegString(pluginKey(), pluginlayout::hostPathValue(),
                   QStringLiteral("http://127.0.0.1:%1/homedir/").arg(refusingPort()));
    for (installPath *row : window.currentPage()->findChildren<installPath *>())
        tick(row->checkBox, true);
    {
        ModalAnswers answers(QList<QMessageBox::StandardButton> {});
        const int before = machine.sandbox.logLines().size();
        clickButton(window.currentPage(), QCoreApplication::translate("installPage", "Install"));
        QTRY_COMPARE_WITH_TIMEOUT(window.page, int(BrixelleSetupDlg::EndPage), kWorkTimeoutMs);
        settle();
        collect(answers, shown);
        // What differs from run to run: the sandbox, the port, the times.
        for (QString line : machine.sandbox.logLines().mid(before)) {
            line.replace(machine.sandbox.root(), "SANDBOX");
            line.replace(QDir::toNativeSeparators(machine.sandbox.root()), "SANDBOX");
            line.replace(QRegularExpression(":\\d+/"), ":PORT/");
            line.replace(QRegularExpression("\\d+\\.\\d+ s"), "T s");
            log.append(line);
        }
    }
    collect(&window, shown);
}

} // namespace

// A slot with a _data partner runs once for each row added there. No test leaves a language loaded
// for the next one.
class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Native dialogs are not Qt widgets, so their texts could not be
    // collected nor their buttons pressed.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }
    void carriesEveryLanguage();
    void choosesTheUsersLanguage_data();
    void choosesTheUsersLanguage();
    void usersSettingsChooseAtStart_data();
    void usersSettingsChooseAtStart();
    void languageOptionComesOffTheArguments_data();
    void languageOptionComesOffTheArguments();
    void everyTextIsTranslatedAndTheLogStaysEnglish_data();
    void everyTextIsTranslatedAndTheLogStaysEnglish();
    void numbersFollowTheLanguage();
    void licenceInTheLanguageWhereTheMakerGivesOne_data();
    void licenceInTheLanguageWhereTheMakerGivesOne();
};

void LanguageTest::carriesEveryLanguage()
{
    QStringList expected = QStringList {"en"} + kLanguages;
    QStringList carried = WindowLanguage::carried();
    // "en" has to come first in both lists; the order of the others does not matter, so only they
    // are sorted.
    std::sort(expected.begin() + 1, expected.end());
    std::sort(carried.begin() + 1, carried.end());
    QCOMPARE(carried, expected);
}

// Each row is a user's list in order of preference, in either the hyphen or the underscore form.
// The first entry that can be served wins, English included, and "en" is the answer when none can.
void LanguageTest::choosesTheUsersLanguage_data()
{
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("German of Germany") << QStringList {"de-DE"} << "de";
    QTest::newRow("German of Austria, by its language") << QStringList {"de_AT"} << "de";
    QTest::newRow("French of Canada") << QStringList {"fr-CA"} << "fr";
    QTest::newRow("Japanese") << QStringList {"ja-JP"} << "ja";
    QTest::newRow("Korean") << QStringList {"ko"} << "ko";
    QTest::newRow("Portuguese of Brazil") << QStringList {"pt-BR"} << "pt_BR";
    QTest::newRow("Portuguese of Portugal reads Brazil's") << QStringList {"pt-PT"} << "pt_BR";
    QTest::newRow("Simplified Chinese") << QStringList {"zh-CN"} << "zh_CN";
    QTest::newRow("Simplified Chinese of Singapore") << QStringList {"zh-Hans-SG"} << "zh_CN";
    // Unlike Portuguese, where the Brazilian text serves Portugal too, sharing the language is not
    // enough here.
    QTest::newRow("Traditional Chinese is not Simplified") << QStringList {"zh-TW"} << "en";
    QTest::newRow("the next language the user reads")
        << QStringList {"zh-Hant-TW", "es-ES", "ja-JP"} << "ja";
    QTest::newRow("English before the user's second language")
        << QStringList {"en-GB", "de"} << "en";
    QTest::newRow("a language not carried") << QStringList {"es-ES"} << "en";
    QTest::newRow("the C locale") << QStringList {"C"} << "en";
    QTest::newRow("nothing known") << QStringList {} << "en";
}

void LanguageTest::choosesTheUsersLanguage()
{
    QFETCH(QStringList, wanted);
    QFETCH(QString, chosen);
    QCOMPARE(WindowLanguage::match(wanted), chosen);
}

void LanguageTest::usersSettingsChooseAtStart_data()
{
    QTest::addColumn<QStringList>("environment"); // NAME=VALUE, over a user with none set
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("posixOnly"); // Windows takes the UI language from the system
    QTest::newRow("LANG") << QStringList {"LANG=de_DE.UTF-8"} << QStringList {} << "de" << true;
    QTest::newRow("LANG of another language")
        << QStringList {"LANG=es_ES.UTF-8"} << QStringList {} << "en" << true;
    // The option decides whatever the system says, so this row runs on Windows too.
    QTest::newRow("--language over LANG")
        << QStringList {"LANG=de_DE.UTF-8"} << QStringList {"--language", "ko"} << "ko" << false;
    QTest::newRow("LC_MESSAGES over LANG")
        << QStringList {"LANG=de_DE.UTF-8", "LC_MESSAGES=fr_FR.UTF-8"} << QStringList {} << "fr"
        << true;
    QTest::newRow("LC_ALL over LC_MESSAGES")
        << QStringList {"LC_MESSAGES=fr_FR.UTF-8", "LC_ALL=ja_JP.UTF-8"} << QStringList {} << "ja"
        << true;
    // The list is read from the left: "es" is not carried, so "pt_BR" wins over the later "de" and
    // over LANG.
    QTest::newRow("LANGUAGE's first carried one")
        << QStringList {"LANG=de_DE.UTF-8", "LANGUAGE=es:pt_BR:de"} << QStringList {} << "pt_BR"
        << true;
}

void LanguageTest::usersSettingsChooseAtStart()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, chosen);
    QFETCH(bool, posixOnly);
    if (posixOnly && platform::backslashIsSeparator())
        QSKIP("Windows takes the user's UI language from the system, not the environment");
    // The child keeps the rest of the environment, but the four language variables are removed so
    // that the settings of whoever runs the test cannot decide the result.
    QProcessEnvironment settings = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        settings.remove(name);
    // Splits at the first "=" only, so a value may hold further ones.
    for (const QString &variable : environment)
        settings.insert(variable.section('=', 0, 0), variable.section('=', 1));
    // A process of its own lets each row start with its own environment and leaves that of the
    // test untouched.
    QProcess choice;
    choice.setProcessEnvironment(settings);
    choice.start(BRIXELLE_LANGUAGE_CHOICE, arguments);
    QVERIFY(choice.waitForFinished(60000));
    QCOMPARE(QString::fromLatin1(choice.readAllStandardOutput()).trimmed(), chosen);
}

// The option counts only directly after the program name. There it is removed, even when its code
// is missing; after a version it stays in place and the code is empty.
void LanguageTest::languageOptionComesOffTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("before a version") << QStringList {"setup", "--language", "ja", "2021"} << "ja"
                                      << QStringList {"setup", "2021"};
    QTest::newRow("before --open") << QStringList {"setup", "--language", "fr", "--open", "install"}
                                   << "fr" << QStringList {"setup", "--open", "install"};
    QTest::newRow("alone") << QStringList {"setup", "--language", "de"} << "de"
                           << QStringList {"setup"};
    QTest::newRow("without its code")
        << QStringList {"setup", "--language"} << "" << QStringList {"setup"};
    QTest::newRow("a version keeps its place")
        << QStringList {"setup", "2021", "--language", "de"} << ""
        << QStringList {"setup", "2021", "--language", "de"};
    QTest::newRow("nothing") << QStringList {"setup"} << "" << QStringList {"setup"};
}

void LanguageTest::languageOptionComesOffTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, code);
    QFETCH(QStringList, left);
    // Owns the bytes that argv points into, so it must not change once the pointers are taken.
    QList<QByteArray> storage;
    for (const QString &argument : arguments)
        storage.append(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    // Ends the array as main() receives it; argc does not count this entry.
    argv.push_back(nullptr);
    int argc = int(arguments.size());
    QCOMPARE(WindowLanguage::takeOption(argc, argv.data()), code);
    QStringList remaining;
    for (int i = 0; i < argc; ++i)
        remaining.append(QString::fromLocal8Bit(argv[std::size_t(i)]));
    QCOMPARE(remaining, left);
    // The shortened array must still end in null. For "setup --language ja 2021", argc goes from 4
    // to 2 and argv[2] must be null.
    QCOMPARE(argv[std::size_t(argc)], nullptr);
}

void LanguageTest::everyTextIsTranslatedAndTheLogStaysEnglish_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : kLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void LanguageTest::everyTextIsTranslatedAndTheLogStaysEnglish()
{
    QFETCH(QString, language);
    QStringList englishLog;
    QStringList english;
    {
        const WindowLanguage source(QStringLiteral("en"));
        walk(english, englishLog);
    }
    // A failed walk leaves a partial list, and comparing it would only bury the real failure.
    if (QTest::currentTestFailed())
        return;
    QStringList translatedLog;
    QStringList translated;
    {
        const WindowLanguage loaded(language);
        // Confirms that the language asked for was loaded, before the walk relies on it.
        QCOMPARE(loaded.code(), language);
        walk(translated, translatedLog);
    }
    if (QTest::currentTestFailed())
        return;
    // Texts are paired by index below, so one extra or missing text would shift every pair after
    // it.
    QVERIFY2(translated.size() == english.size(),
             qPrintable(QStringLiteral("%1 texts in English, %2 translated:\n%3\n----\n%4")
                            .arg(english.size())
                            .arg(translated.size())
                            .arg(english.join(" | "), translated.join(" | "))));
    QStringList faults;
    for (int i = 0; i < english.size(); ++i) {
        // A text made only of paths, versions or numbers has no words and may stay the same in
        // every language.
        const QStringList words = wordsOf(english[i]);
        if (words.isEmpty() || sameInLanguage(language, english[i]))
            continue;
        if (translated[i] == english[i]) {
            faults.append(QStringLiteral("not translated: \"%1\"").arg(english[i]));
            continue;
        }
        // Three English words in a row left in the translation: a part not translated.
        for (int w = 0; w + 2 < words.size(); ++w) {
            // The window of three slides by one word: four words give two runs to look for. Texts
            // of one or two words are only checked for being identical.
            const QString run = words.mid(w, 3).join(' ');
            if (wordsOf(translated[i]).join(' ').contains(run)) {
                faults.append(QStringLiteral("\"%1\" left in \"%2\"").arg(run, translated[i]));
                // One fault for each text is enough; the faults of all texts are gathered and
                // reported together.
                break;
            }
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    // The boxes of the refused downloads and of the outcome were met.
    QVERIFY2(englishLog.filter("outcome: not everything was done").size() == 1,
             qPrintable(englishLog.join('\n')));
    // Ports, times and folders are already masked, so any difference left comes from the language
    // or from another course of the installation.
    QCOMPARE(translatedLog, englishLog);
}

void LanguageTest::numbersFollowTheLanguage()
{
    {
        const WindowLanguage loaded(QStringLiteral("de"));
        // 1 of 8 is 12.5 percent, shown with two decimals; only the decimal sign differs between
        // the languages.
        QCOMPARE(DownloadWidget::percentageText(1, 8), QStringLiteral("12,50"));
    }
    const WindowLanguage source(QStringLiteral("en"));
    QCOMPARE(DownloadWidget::percentageText(1, 8), QStringLiteral("12.50"));
}

void LanguageTest::licenceInTheLanguageWhereTheMakerGivesOne_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("opening");
    QTest::newRow("French, given by the maker") << "fr"
                                                << "Conditions de licence de Brixelle";
    QTest::newRow("German, not given: English") << "de"
                                                << "Brixelle License Terms";
    QTest::newRow("English") << "en"
                             << "Brixelle License Terms";
}

void LanguageTest::licenceInTheLanguageWhereTheMakerGivesOne()
{
    QFETCH(QString, language);
    QFETCH(QString, opening);
    // Loaded before the window opens, so that the start page is built in this language.
    const WindowLanguage loaded(language);
    SetupMachine machine({"2019"}, 81);
    BrixelleSetupDlg &window = machine.openWindow(BrixelleSetupDlg::StartPage);
    const auto *page = qobject_cast<startPage *>(window.currentPage());
    QVERIFY(page);
    const QString shown = page->agreementView()->toPlainText();
    QVERIFY2(shown.startsWith(opening), qPrintable(shown.left(80)));
    // Looks past the opening line, to show that the body is French as well and that its guillemets
    // were decoded correctly.
    if (language == "fr")
        QVERIFY2(shown.contains("(le « Contrat »)"), qPrintable(shown));
}

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
