#pragma once

#include "commandline.h"
#include "unattendedsetup.h"

#include <QObject>

class QThread;

// The command line's run beside the window of its progress: the run goes on a thread of its
// own and tells its lines and its end through signals, so that the window's thread keeps its
// event loop and the window paints as the lines come.
class SetupOnThread : public QObject
{
    Q_OBJECT

public:
    explicit SetupOnThread(const CommandLine &commandLine);
    // A run is never cut off half-way: going waits for it.
    ~SetupOnThread() override;

    // Returns at once. Where the system gives no thread, the run is done here before this
    // returns, its lines told as they come.
    void start();

signals:
    // On the run's thread: a connection to the window's thread is queued.
    void line(const QString &text, bool failure);
    // The exit code (exitcode.h), on the thread this object lives in.
    void finished(int exitCode);

private:
    UnattendedSetup setup;
    QThread *thread = nullptr; // while the run goes on on it
};
