#pragma once

#include <QString>

// This run's own folder below a private download directory, so that two setups running at once
// never write, rename or delete each other's downloads. It is made at its first use, held by a
// lock beside it while the process lives, and removed when the process ends. Empty when it
// cannot be had.
QString runFolder(const QString &privateDirectory);

// Removes the folders that runs which are over left behind (a crash, a kill), leaving those of
// setups still running.
void removeEndedRunFolders(const QString &privateDirectory);
