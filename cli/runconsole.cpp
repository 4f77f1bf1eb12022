/*
 * Sends each line to the log first, then to a standard stream, flushed at once, and last to the
 * view if one is set.
 */
#include "runconsole.h"

#include "common/setuplog.h"

#include <cstdio>

void RunConsole::say(const QString &text)
{
    setuplog::write(text);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    if (lineView)
        lineView(text, false);
}

void RunConsole::complain(const QString &text)
{
    // Only the log gets the prefix: the stream and the view's flag already mark a failure.
    setuplog::write(QStringLiteral("error: ") + text);
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    if (lineView)
        lineView(text, true);
}
