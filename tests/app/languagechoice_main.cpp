// Prints the language the window would speak for this process's user and arguments, as the
// program chooses it at its start: what the language suite runs under each user's settings.
// Usage: language_choice [--language CODE]
#include "window/windowlanguage.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    const QString asked = WindowLanguage::takeOption(argc, argv);
    QCoreApplication application(argc, argv);
    const WindowLanguage language(asked);
    std::printf("%s\n", qPrintable(language.code()));
    return 0;
}
