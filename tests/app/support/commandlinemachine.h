#pragma once

#include "setupmachine.h"
#include "signedserver.h"

#include "platform/setuplock.h"

#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

class WebSite;

// A sandbox with 3ds Max 2019 and 2021 and a download server that has everything for them, on
// which the real program runs.
struct CommandLineMachine : SetupMachine
{
    SignedServer server {sandbox};
    QProcess runningHost; // a stand-in for 3ds Max, when a test starts one
    platform::SetupLock otherSetup; // held by this process, when a test stands in for one
    QString skipReason; // why the test cannot be staged here
    QString exitAfter; // "TEXT|N": the setups run end as if killed after that line of the log
    QString temporaryDirectory; // the setups' own, instead of the sandbox's, when set
    QString program = QStringLiteral(BRIXELLE_SETUP_PROGRAM); // what the runs start
    QString user; // whose registry the runs have as their own, where users can be staged
    QString sessionUser; // who is signed in to Windows, where it can be staged and differs
    QString proxyPassword; // given to the runs as the command line's proxy password
    std::function<bool()> killWhen; // the runs are killed once this holds
    QMap<QString, QString> environment; // set for the runs besides what they inherit

    CommandLineMachine();
    ~CommandLineMachine();

    static QByteArray moduleBody(const QString &label);
    bool installed(const QString &label) const;
    QString recordedLibrary() const;
};

struct SetupRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Whether the setup may make a GUI application: only a right command line for an installation
// or a removal without --quiet shows its progress in a window. Anything else on a platform that
// does not exist would end at once.
bool mayShowWindow(const QStringList &arguments);

// Runs setups with these arguments, all at once, while this process's event loop serves the
// downloads. With `whenLogShows`, they are asked to end once the log holds that text.
QList<SetupRun> runSetups(CommandLineMachine &machine, const QList<QStringList> &commands,
                          const QString &whenLogShows = {});
SetupRun runSetup(CommandLineMachine &machine, const QStringList &arguments,
                  const QString &whenLogShows = {});

// The site of a real server, with everything the machine's own server has.
void publishOn(WebSite &site, const CommandLineMachine &machine);

// A value of the Apps & features entry, or "<not a string>" / -1 where it is not one.
QString entryText(const QString &name);
qint64 entryNumber(const QString &name);
// A value recorded for the machine, and one of a user's own, read from their registry.
QString machineText(const QString &key, const QString &name);
QString userText(const QString &user, const QString &key, const QString &name);
