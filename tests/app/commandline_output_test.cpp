// What scripts and administrators read: the listing, as JSON and as text, and output and log
// the same in every language.
#include "commandlinemachine.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

class CommandLineOutputTest : public QObject
{
    Q_OBJECT

private slots:
    void listTellsWhatIsThere_data();
    void listTellsWhatIsThere();
    void outputAndLogAreTheSameInEveryLanguage();
};

void CommandLineOutputTest::listTellsWhatIsThere_data()
{
    QTest::addColumn<QStringList>("before"); // the runs before the listing
    QTest::addColumn<QStringList>("recorded"); // the versions listed as installed
    QTest::addColumn<bool>("library");
    const QString install = "--install --accept-licence --versions 2021 --quiet";
    const QString removal = "--uninstall --everything --quiet";
    QTest::newRow("nothing installed") << QStringList() << QStringList() << false;
    QTest::newRow("2021 installed") << QStringList {install} << QStringList {"2021"} << true;
    QTest::newRow("installed, then removed")
        << QStringList {install, removal} << QStringList() << false;
}

// What inventory scripts read: every key of the JSON, and the plain text's lines.
void CommandLineOutputTest::listTellsWhatIsThere()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, recorded);
    QFETCH(bool, library);
    CommandLineMachine machine;
    for (const QString &command : before)
        QCOMPARE(runSetup(machine, command.split(' ')).exitCode, 0);

    const SetupRun json = runSetup(machine, {"--list", "--json"});
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.err.isEmpty());
    QJsonParseError error;
    const QJsonObject listed = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(json.out));
    QCOMPARE(QStringList(listed.keys()), (QStringList {"allUsers", "library", "versions"}));
    QCOMPARE(listed.value("allUsers"), QJsonValue());
    QCOMPARE(listed.value("library"),
             library ? QJsonValue(machine.library()) : QJsonValue()); // as recorded
    const QJsonArray versions = listed.value("versions").toArray();
    QCOMPARE(versions.size(), 2);
    for (int i = 0; i < versions.size(); ++i) {
        const QString label = i == 0 ? "2019" : "2021";
        const QJsonObject version = versions.at(i).toObject();
        const bool installed = recorded.contains(label);
        // As the registry records it.
        const QString plugins = machine.plugins(label);
        QCOMPARE(version,
                 (QJsonObject {
                     {"version", label},
                     {"directory", QDir::toNativeSeparators(machine.hosts.value(label))},
                     {"pluginDirectory", installed ? QJsonValue(plugins) : QJsonValue()},
                     {"modulePresent", installed},
                 }));
    }

    SetupRun text = runSetup(machine, {"--list"});
    QCOMPARE(text.exitCode, 0);
    text.out.remove('\r'); // Windows' text mode
    QVERIFY(text.out.contains(
        QString("3ds Max 2021: %1\n").arg(QDir::toNativeSeparators(machine.hosts.value("2021")))));
    QVERIFY(text.out.contains(
        recorded.contains("2021")
            ? QString("  plug-in: recorded in %1, module present").arg(machine.plugins("2021"))
            : QString("  plug-in: not installed")));
    QVERIFY(text.out.contains(library ? "Library: " + machine.library()
                                      : QString("Library: none recorded")));
}

// A user who reads German or Japanese, by the system's settings and by --language, gets the
// same output and log as anyone else: scripts and administrators read them.
void CommandLineOutputTest::outputAndLogAreTheSameInEveryLanguage()
{
    const QList<QStringList> commands {
        {"--install", "--accept-licence", "--all-versions", "--quiet"},
        {"--install", "--accept-licence", "--plugin-dir", "2030=C:\\nowhere", "--quiet"},
        {"--uninstall", "--all-versions"}, // with its window of progress
        {"--list"}};
    QStringList english;
    for (const QString &language : {QString(), QString("de_DE"), QString("ja_JP")}) {
        CommandLineMachine machine;
        if (!language.isEmpty()) {
            for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
                machine.environment.insert(name, language + ".UTF-8");
        }
        QStringList said;
        for (QStringList arguments : commands) {
            if (!language.isEmpty())
                arguments = QStringList {"--language", language.left(2)} + arguments;
            const SetupRun run = runSetup(machine, arguments);
            // Downloads at once end in any order, and so are told: the lines are compared, each
            // byte of them, not their order.
            QStringList out = run.out.split('\n');
            // Said by Qt's offscreen platform when the progress window's layout grows, at
            // whatever moment a line arrives: the test's display, not the program.
            QStringList err = run.err.split('\n').filter(
                QRegularExpression("^(?!This plugin does not support propagateSizeHints)"));
            out.sort();
            err.sort();
            said += QStringList {QString::number(run.exitCode)} + out + err;
        }
        QStringList log = machine.sandbox.logLines();
        log.sort();
        said += log;
        for (QString &line : said) {
            line.replace(QRegularExpression("brixelle-run-\\d+-[0-9a-f]+"), "RUN");
            line.replace(machine.sandbox.root(), "SANDBOX");
            line.replace(QDir::toNativeSeparators(machine.sandbox.root()), "SANDBOX");
            line.replace(QRegularExpression(":\\d+/"), ":PORT/");
            line.replace(QRegularExpression("\\d+\\.\\d+ s\\b"), "T s");
        }
        if (language.isEmpty()) {
            english = said;
            QVERIFY2(english.contains("Done: 2019") && english.contains("0"),
                     qPrintable(english.join('\n')));
            continue;
        }
        for (int i = 0; i < qMin(said.size(), english.size()); ++i)
            QCOMPARE(said[i], english[i]);
        QCOMPARE(said.size(), english.size());
    }
}

QTEST_MAIN(CommandLineOutputTest)
#include "commandline_output_test.moc"
