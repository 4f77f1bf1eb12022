#include "checkupdatesrun.h"

#include "exitcode.h"
#include "hosts/pluginlayout.h"
#include "install/localcopies.h"
#include "install/recordedselection.h"
#include "platform/processes.h"
#include "sourcefetch.h"

int CheckUpdatesRun::run()
{
    const InstallSelection selection = recordedSelection(hosts);
    if (selection.isEmpty()) {
        console.complain(QStringLiteral("Nothing to check: the plug-in is not installed."));
        return NothingToDo;
    }
    QStringList rows = selection.keys();
    rows.removeAll(pluginlayout::libraryLabel());
    const bool withLibrary = selection.value(pluginlayout::libraryLabel()).first;
    LocalCopies copies(selection, LocalCopies::Purpose::Check, forAllUsers());
    SourceFetch source(line, console);
    source.tellsDownloads = false;
    source.decideBodyWith([&copies](const QString &name, const QByteArray &signature) {
        return copies.decide(name, signature);
    });
    if (!source.fetch(rows, withLibrary))
        return Stopped;
    if (withLibrary)
        rows.append(pluginlayout::libraryLabel());
    bool unknown = false;
    for (const QString &label : qAsConst(rows)) {
        if (copies.upToDate().contains(label)) {
            console.say(QStringLiteral("%1: up to date").arg(label));
        } else if (copies.changed().contains(label)) {
            console.say(QStringLiteral("%1: an update is available").arg(label));
        } else {
            // Its signature did not come or did not hold: told above, as the download's failure.
            console.complain(QStringLiteral("%1: could not be checked").arg(label));
            unknown = true;
        }
    }
    if (unknown)
        return SomethingFailed;
    return copies.changed().isEmpty() ? Done : UpdateAvailable;
}
