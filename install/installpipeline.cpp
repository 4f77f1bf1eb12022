#include "installpipeline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

InstallPipeline::InstallPipeline(const InstallSelection &selection, const HostTable &hosts,
                                 const StopCheck &stop,
                                 const std::function<void(SetupReport &)> &afterwards)
    : worker(selection, hosts)
    , stop(stop)
    , afterwards(afterwards)
{
}

InstallPipeline::~InstallPipeline()
{
    ending = true;
    gate.giveUp();
    if (thread)
        thread->wait();
}

void InstallPipeline::libraryArrived()
{
    if (!thread)
        start();
}

void InstallPipeline::downloadsEnded(const QStringList &cancelled)
{
    gate.open(cancelled);
    if (!thread)
        start();
}

void InstallPipeline::giveUp()
{
    gate.giveUp();
}

bool InstallPipeline::isRunning() const
{
    return thread && !done;
}

void InstallPipeline::start()
{
    const ProgressReport tell = [this](const QString &text) { emit progress(text); };
    const StopCheck shouldStop = [this] { return ending || (stop && stop()); };
    thread = QThread::create([this, tell, shouldStop] {
        worker.installLibrary(tell, shouldStop);
        QStringList cancelled;
        SetupReport outcome = gate.wait(cancelled) && !shouldStop()
            ? worker.installVersions(cancelled)
            : worker.outcome();
        if (afterwards)
            afterwards(outcome);
        report = outcome;
    });
    thread->setParent(this);
    connect(thread, &QThread::finished, this, [this] {
        done = true;
        emit finished(report);
    });
    thread->start();
}

SetupReport InstallPipeline::waitForOutcome()
{
    if (!thread)
        return worker.outcome();
    if (!done) {
        QEventLoop loop;
        connect(this, &InstallPipeline::finished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return report;
}
