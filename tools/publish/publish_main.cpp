// brixelle-publish: checks, signs and indexes a release of the plug-in in one command, for the
// maker (see docs/releases.md).
#include "publishcommandline.h"
#include "publishrun.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brixelle-publish"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    PublishCommandLine commandLine;
    if (const std::optional<int> ended = commandLine.read(QCoreApplication::arguments(), out, err))
        return *ended;
    return PublishRun(commandLine.options(), out, err).run();
}
