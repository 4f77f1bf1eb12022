#pragma once

#include "commandlinemachine.h"

#include <QMetaType>
#include <QStringList>

#include <functional>

// What a row of a command-line table does to the machine before the run (staging), or checks
// after it.
using Step = std::function<void(CommandLineMachine &)>;
using Staging = Step;
using Check = Step;

Q_DECLARE_METATYPE(Step)

// The tables of runs whose outcome is an exit code, texts on standard output and error, a line
// of the log and a check of the machine.
namespace commandlinerow {

// The columns every such table has. In the arguments, {sandbox} stands for the sandbox's root
// and {small disk} for a file system of its own that a row may fill.
void addColumns();
// Stages the current row on a new machine, runs the setup with its arguments and checks what
// the row expects; skips the row where its staging cannot be done here.
void run();

void nothingStaged(CommandLineMachine &machine);
// Nothing installed and no library recorded.
void nothingInstalled(CommandLineMachine &machine);
QStringList quietInstall();

// A file system of a megabyte, mounted by scripts/test.sh for the full-disk rows and named in
// BRIXELLE_SMALL_DISK; empty where none was given.
QString smallDisk();
// Empties the small disk, then fills it until a write fails and gives back `room` bytes.
void fillSmallDiskLeaving(CommandLineMachine &machine, qint64 room);

} // namespace commandlinerow
