#pragma once

#include <QString>
#include <QStringList>

// A program run as nobody under a limit on the processes it may have (prlimit --nproc), as a
// container's pids limit holds a setup: Linux alone, with setpriv and prlimit, by root. Nobody
// may not reach a build under /root, so the program is a copy that nobody owns.
namespace processlimit {

// Why such a run cannot be had here, or empty when it can.
QString unavailable();
// The launcher to start and its arguments, which start `program` with `arguments`.
QString launcher();
QStringList asNobody(int processes, const QString &program, const QStringList &arguments = {});
// Gives a folder and everything in it to nobody.
bool giveToNobody(const QString &folder);

} // namespace processlimit
