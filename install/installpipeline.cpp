#include "installpipeline.h"

#include "common/threadstart.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

InstallPipeline::InstallPipeline(const InstallSelection &selection, const HostTable &hosts,
                                 bool forAllUsers, const StopCheck &stop,
                                 const std::function<void(SetupReport &)> &afterwards)
    : worker(selection, hosts, forAllUsers)
    , stop(stop)
    , afterwards(afterwards)
{
    // Told from the installation's thread.
    qRegisterMetaType<Phrase>();
}

InstallPipeline::~InstallPipeline()
{
    // Set before the gate is released, so that a run woken by giveUp() already finds that it
    // should stop.
    ending = true;
    gate.giveUp();
    if (thread)
        thread->wait();
}

void InstallPipeline::libraryArrived()
{
    // A start that fails here is tried again by downloadsEnded().
    if (!started)
        start();
}

void InstallPipeline::downloadsEnded(const QStringList &cancelled)
{
    // Opened before the run starts: a run on this same thread would otherwise wait for a call that
    // could not come.
    gate.open(cancelled);
    if (started)
        return;
    // With every download in, nothing is left to wait for: where no thread can be had, the
    // installation runs here, holding up the caller while it does.
    if (!start())
        finishLater(run());
}

void InstallPipeline::giveUp()
{
    gate.giveUp();
}

bool InstallPipeline::isRunning() const
{
    return started && !done;
}

SetupReport InstallPipeline::run()
{
    const ProgressReport tell = [this](const Phrase &text) { emit progress(text); };
    const StopCheck shouldStop = [this] { return ending || (stop && stop()); };
    worker.installLibrary(tell, shouldStop);
    QStringList cancelled;
    // The stop is asked after the wait, so one that came during it still keeps the versions out.
    SetupReport outcome = gate.wait(cancelled) && !shouldStop() ? worker.installVersions(cancelled)
                                                                : worker.outcome();
    if (afterwards)
        afterwards(outcome);
    return outcome;
}

bool InstallPipeline::start()
{
    thread = runOnOwnThread(
        this, [this] { return run(); },
        [this](const SetupReport &outcome) {
            thread = nullptr;
            tell(outcome);
        },
        WithoutThread::GiveUp);
    started = thread != nullptr;
    return started;
}

void InstallPipeline::tell(const SetupReport &outcome)
{
    report = outcome;
    done = true;
    emit finished(report);
}

void InstallPipeline::finishLater(const SetupReport &outcome)
{
    started = true;
    QMetaObject::invokeMethod(
        this, [this, outcome] { tell(outcome); }, Qt::QueuedConnection);
}

SetupReport InstallPipeline::waitForOutcome()
{
    if (!started)
        return worker.outcome();
    if (!done) {
        QEventLoop loop;
        connect(this, &InstallPipeline::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return report;
}
