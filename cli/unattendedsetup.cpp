#include "unattendedsetup.h"

#include "checkupdatesrun.h"
#include "common/setuplog.h"
#include "deploy/foreignaccount.h"
#include "deploy/machinerecord.h"
#include "downloadtorun.h"
#include "exitcode.h"
#include "hosts/registrystrings.h"
#include "installrun.h"
#include "machinelisting.h"
#include "platform/console.h"
#include "platform/setuplock.h"
#include "repairrun.h"
#include "uninstallrun.h"

#include <QDir>

#include <cstdio>
#include <memory>

UnattendedSetup::UnattendedSetup(const CommandLine &line)
    : line(line)
{
}

int UnattendedSetup::run()
{
    if (!line.error.isEmpty()) {
        std::fputs(qPrintable(line.error + QStringLiteral("\n\n") + CommandLine::usage()), stderr);
        return WrongCommandLine;
    }
    if (line.action == CommandLine::Action::Help) {
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return Done;
    }
    if (line.action == CommandLine::Action::Version) {
        std::fputs(
            qPrintable(QStringLiteral("Brixelle setup %1\n").arg(QStringLiteral(BRIXELLE_VERSION))),
            stdout);
        return Done;
    }
    findHosts(hosts);
    if (line.action == CommandLine::Action::List
        || line.action == CommandLine::Action::UserValues) {
        if (const Phrase problem = registryProblem(); !problem.isEmpty()) {
            std::fputs(qPrintable(problem.english() + QLatin1Char('\n')), stderr);
            return SomethingFailed;
        }
        if (line.action == CommandLine::Action::List) {
            std::fputs(machineListing(hosts, line.json).toUtf8().constData(), stdout);
            return Done;
        }
        // Run by Windows at a user's logon: nothing to say, and nothing recorded is no fault.
        machinerecord::applyToCurrentUser();
        return Done;
    }

    // A log asked for by name that cannot be written fails the run before anything is done, as
    // nobody would learn what was; the default log only warns.
    if (!line.logFile.isEmpty())
        setuplog::useFile(QDir::current().absoluteFilePath(line.logFile));
    if (!setuplog::open()) {
        if (!line.logFile.isEmpty()) {
            console.complain(QStringLiteral("No log: %1").arg(setuplog::failure()));
            return WrongCommandLine;
        }
        console.complain(QStringLiteral("Warning: no log is kept: %1").arg(setuplog::failure()));
    }
    logRunStart(hosts);
    // Held until the process ends: two setups at once would copy from a library that the
    // other one is unpacking.
    const platform::SetupLock lock = platform::SetupLock::acquire();
    if (lock.state() != platform::SetupLock::State::Held) {
        const bool busy = lock.state() == platform::SetupLock::State::Busy;
        console.complain(
            busy ? QStringLiteral("Another setup is running. Run this one again when it has "
                                  "finished.")
                 : QStringLiteral("This setup cannot make sure that no other one is running: %1")
                       .arg(QString::fromStdU16String(lock.failure())));
        const int code = busy ? AnotherSetupRunning : SomethingFailed;
        setuplog::write(QStringLiteral("outcome: exit code %1").arg(code));
        return code;
    }
    platform::catchStopRequests();
    if (const Phrase problem = registryProblem(); !problem.isEmpty()) {
        console.complain(problem.english());
        setuplog::write(QStringLiteral("outcome: exit code %1").arg(SomethingFailed));
        return SomethingFailed;
    }

    const bool changesUsers = line.action == CommandLine::Action::Install
        || line.action == CommandLine::Action::Uninstall
        || line.action == CommandLine::Action::Repair;
    if (const std::optional<ForeignAccount> foreign =
            changesUsers && !line.allUsers ? foreignAccount() : std::nullopt) {
        console.complain(foreign->problem().english()
                         + QStringLiteral(" Run it again with --all-users and a --library that "
                                          "every user can read, or as %1.")
                               .arg(foreign->sessionUser));
        setuplog::write(QStringLiteral("outcome: exit code %1").arg(WrongCommandLine));
        return WrongCommandLine;
    }

    std::unique_ptr<CommandRun> command;
    if (line.action == CommandLine::Action::Install)
        command = std::make_unique<InstallRun>(line, hosts, console);
    else if (line.action == CommandLine::Action::Uninstall)
        command = std::make_unique<UninstallRun>(line, hosts, console);
    else if (line.action == CommandLine::Action::Repair)
        command = std::make_unique<RepairRun>(line, hosts, console);
    else if (line.action == CommandLine::Action::CheckUpdates)
        command = std::make_unique<CheckUpdatesRun>(line, hosts, console);
    else
        command = std::make_unique<DownloadToRun>(line, hosts, console);
    const int code = command->run();
    setuplog::write(QStringLiteral("outcome: exit code %1").arg(code));
    if (code == SomethingFailed)
        std::fputs(qPrintable(QStringLiteral("The log is in %1\n")
                                  .arg(QDir::toNativeSeparators(setuplog::path()))),
                   stderr);
    return code;
}
