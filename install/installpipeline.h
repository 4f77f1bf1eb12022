#pragma once

#include "common/setupreport.h"
#include "downloadsgate.h"
#include "hosts/hostdiscovery.h"
#include "installselection.h"
#include "installworker.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>

class QThread;

// The installation as both front ends run it: on a thread of its own, the library unpacks as
// soon as its download is verified, while the modules still arrive; once the downloads have
// ended, every chosen version installs after it. Where the system gives no thread, it all runs
// on the caller's thread once the downloads have ended. Between two steps it asks whether to stop:
// the caller's check, or its own end. Work is never cut off half-way: ending it waits for the step.
class InstallPipeline : public QObject
{
    Q_OBJECT

public:
    // `afterwards` runs on the pipeline's thread once the installation is done, with its report
    // (what Windows lists is brought in line there). forAllUsers: as the worker takes it.
    InstallPipeline(const InstallSelection &selection, const HostTable &hosts, bool forAllUsers,
                    const StopCheck &stop = {},
                    const std::function<void(SetupReport &)> &afterwards = {});
    // Gives up waiting for downloads and stops at the next step, then waits for it.
    ~InstallPipeline() override;

    // See InstallWorker::repairEverything; before anything arrives.
    void repairEverything() { worker.repairEverything(); }
    // The library's download is saved and verified.
    void libraryArrived();
    // The downloads have ended; `cancelled`: the files whose download the user cancelled.
    void downloadsEnded(const QStringList &cancelled);
    // The downloads will not end (stopped, or the window closes first): the run ends after the
    // library, with no version.
    void giveUp();

    // Which rows may take an older download: given before libraryArrived() for the library,
    // before downloadsEnded() for the versions.
    DowngradeConsent &downgrades() { return worker.downgrades(); }

    bool hasStarted() const { return started; }
    bool isRunning() const;
    // Runs an event loop until the installation has ended and its last lines are told.
    SetupReport waitForOutcome();

signals:
    // What is being done, in a few words; on the thread the pipeline belongs to.
    void progress(const Phrase &text);
    void finished(const SetupReport &report);

private:
    // The installation itself, on whichever thread runs it.
    SetupReport run();
    // On a thread of its own; false where the system gives none.
    bool start();
    // Tells the outcome of a run on the caller's thread once the caller's loop listens.
    void finishLater(const SetupReport &outcome);
    // The run has ended: its outcome, to whoever waits for it.
    void tell(const SetupReport &outcome);

    InstallWorker worker;
    DownloadsGate gate;
    StopCheck stop;
    std::function<void(SetupReport &)> afterwards;
    std::atomic_bool ending {false};
    QThread *thread = nullptr; // while the installation runs on it
    SetupReport report;
    bool started = false;
    bool done = false;
};
