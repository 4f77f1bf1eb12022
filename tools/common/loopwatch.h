#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest time the event loop went without running a 10 ms timer: how long a window could
// not repaint or take a click. For the demo and the benchmarks.
class LoopWatch
{
public:
    LoopWatch()
    {
        QObject::connect(&timer, &QTimer::timeout,
                         [this] { largest = std::max(largest, sinceTick.restart()); });
        sinceTick.start();
        timer.start(10);
    }
    qint64 largestGapMs() const { return largest; }

private:
    QTimer timer;
    QElapsedTimer sinceTick;
    qint64 largest = 0;
};
