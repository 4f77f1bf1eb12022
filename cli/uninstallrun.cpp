#include "uninstallrun.h"

#include "deploy/machinerecord.h"
#include "exitcode.h"
#include "hosts/pluginrecord.h"
#include "platform/console.h"
#include "platform/processes.h"
#include "uninstall/uninstallworker.h"

int UninstallRun::run()
{
    // What was installed for all users is removed as this user's own.
    if (forAllUsers())
        machinerecord::applyToCurrentUser();
    const QStringList recorded = recordedVersions();
    const QStringList versions = chosenVersions(recorded, recorded);
    const bool libraryOptions =
        line.everything || line.brixelleLibraries || line.userLibraries || line.tempFiles;
    // Files that an installation cut short placed without recording them are removed too.
    if (versions.isEmpty() && !libraryOptions
        && pluginrecord::interruptedVersions(hosts).isEmpty()) {
        if (line.versions.isEmpty())
            console.complain(
                QStringLiteral("The plug-in is not installed for any 3ds Max version."));
        return NothingToDo;
    }
    if (platform::isProcessRunning(u"3dsmax.exe")) {
        console.complain(
            QStringLiteral("Please close all 3ds max versions, before the installation"));
        return HostRunning;
    }
    UninstallChoice choice;
    for (const QString &label : recorded)
        choice.versions.append(
            {label, versions.contains(label), pluginrecord::pluginDirectory(label)});
    choice.uninstallAll = line.everything;
    choice.pluginLibraries = line.brixelleLibraries;
    choice.userLibraries = line.userLibraries;
    choice.tempFiles = line.tempFiles;
    console.say(QStringLiteral("Removing"));
    const SetupReport report = UninstallWorker(hosts).run(
        choice, [this](const Phrase &text) { console.say(text.english()); },
        platform::stopRequested);
    return outcome(report);
}
