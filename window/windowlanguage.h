#pragma once

#include "qtwindowtexts.h"
#include <QString>
#include <QStringList>

// The language the window speaks: the one asked for with --language, or else the first of the
// user's display languages (Windows: the user's UI language; elsewhere LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) that the program carries, matched by language where no country matches;
// English otherwise. Loading it installs the program's translation and Qt's own (the standard
// buttons, the folder dialog) and makes it the locale that numbers are written in. The log and
// the command line never load one.
class WindowLanguage
{
public:
    // Takes "--language CODE" off the front of the arguments and gives CODE, so that what
    // follows keeps its place (a version first, or --open). Empty when it is not there.
    static QString takeOption(int &argc, char *argv[]);
    // The languages the program carries, English first: "en", "de", "pt_BR", ...
    static QStringList carried();
    // The carried language for a list of wanted ones in the order of preference ("de-AT",
    // "pt_PT", "zh-Hans-CN", ...), or "en".
    static QString match(const QStringList &wanted);

    // Loads `asked` if given and carried, else the user's language. Needs the application.
    explicit WindowLanguage(const QString &asked = QString());
    ~WindowLanguage();
    WindowLanguage(const WindowLanguage &) = delete;
    WindowLanguage &operator=(const WindowLanguage &) = delete;

    QString code() const { return language; }

private:
    QString language;
    QTranslator own;
    QtWindowTexts qt;
};
