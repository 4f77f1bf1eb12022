#pragma once

#include <QMutex>
#include <QStringList>
#include <QWaitCondition>

// Where an installation that began with the library waits for the other downloads to end: the
// window opens it with what the user cancelled, or gives it up when it closes first.
class DownloadsGate
{
public:
    void open(const QStringList &cancelled);
    void giveUp();
    // Blocks until open() or giveUp(); false when given up.
    bool wait(QStringList &cancelled);

private:
    QMutex mutex;
    QWaitCondition changed;
    bool opened = false;
    bool givenUp = false;
    QStringList cancelledFiles;
};
