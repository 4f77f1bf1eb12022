#include "commandrun.h"

#include "deploy/deployment.h"
#include "exitcode.h"
#include "hosts/pluginrecord.h"
#include "platform/account.h"
#include "platform/console.h"

// Keeps references only: all three objects must outlive the run.
CommandRun::CommandRun(const CommandLine &line, const HostTable &hosts, RunConsole &console)
    : line(line)
    , hosts(hosts)
    , console(console)
{
}

QStringList CommandRun::recordedVersions() const
{
    return pluginrecord::versions(hosts);
}

bool CommandRun::forAllUsers() const
{
    return line.allUsers || platform::runsAsLocalSystem();
}

QStringList CommandRun::chosenVersions(const QStringList &available, const QStringList &defaults)
{
    if (line.allVersions)
        return available;
    if (line.versions.isEmpty())
        return defaults;
    // Follows the order of the command line without repeats: with 2021 and 2023 available,
    // "2023,2019,2023" gives 2023 and notes 2019 as missing.
    QStringList chosen;
    for (const QString &label : line.versions) {
        if (available.contains(label)) {
            if (!chosen.contains(label))
                chosen.append(label);
        } else {
            missingVersions.append(label);
            console.complain(QStringLiteral("%1: not among the versions here (%2)")
                                 .arg(label,
                                      available.isEmpty() ? QStringLiteral("none")
                                                          : available.join(QStringLiteral(", "))));
        }
    }
    return chosen;
}

int CommandRun::outcome(SetupReport report)
{
    deployment::conclude(hosts, forAllUsers(), report);
    for (const QString &done : report.done)
        console.say((report.upToDate.contains(done) ? QStringLiteral("Already up to date: %1")
                                                    : QStringLiteral("Done: %1"))
                        .arg(done));
    for (const Phrase &failure : report.failures)
        console.complain(failure.english());
    for (const Phrase &note : report.notes)
        console.say(QStringLiteral("Please note: %1").arg(note.english()));
    if (report.interrupted || platform::stopRequested())
        return Stopped;
    if (report.failed() || !missingVersions.isEmpty())
        return SomethingFailed;
    return Done;
}
