#include "setuponthread.h"

#include "common/threadstart.h"

#include <QThread>

SetupOnThread::SetupOnThread(const CommandLine &commandLine)
    : setup(commandLine)
{
    setup.showLinesIn([this](const QString &text, bool failure) { emit line(text, failure); });
}

SetupOnThread::~SetupOnThread()
{
    if (thread)
        thread->wait();
}

void SetupOnThread::start()
{
    thread = runOnOwnThread(
        this, [this] { return setup.run(); },
        [this](int exitCode) {
            thread = nullptr;
            emit finished(exitCode);
        },
        WithoutThread::RunHere);
}
