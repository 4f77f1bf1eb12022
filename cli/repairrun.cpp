#include "repairrun.h"

#include "exitcode.h"
#include "hosts/pluginlayout.h"
#include "install/recordedselection.h"
#include "platform/processes.h"

int RepairRun::run()
{
    const InstallSelection selection = recordedSelection(hosts);
    if (selection.isEmpty()) {
        console.complain(QStringLiteral("Nothing to repair: the plug-in is not installed."));
        return NothingToDo;
    }
    if (platform::isProcessRunning(u"3dsmax.exe")) {
        console.complain(QStringLiteral("Please close all 3ds max versions, before the repair"));
        return HostRunning;
    }
    QStringList versions = selection.keys();
    versions.removeAll(pluginlayout::libraryLabel());
    const bool withLibrary = selection.value(pluginlayout::libraryLabel()).first;
    return installChosen(selection, versions, withLibrary, LocalCopies::Purpose::Repair);
}
