#pragma once

#include "common/phrase.h"

#include "hosts/hostdiscovery.h"

#include <QString>
#include <QStringList>

// What an installation takes when it is told nothing else, and what it refuses, the same for the
// window and the command line.
namespace installdefaults {

// The download base address: the recorded one, or the built-in default, which is recorded.
QString downloadBaseAddress();

// The recorded directory, or the installation's plugins folder.
QString pluginDirectory(const QString &label, const QDir &host);
// The recorded library directory, or Brixelle in the user's home; for all users, in the
// documents that every user of the computer shares. Empty where the system names no such folder.
QString libraryDirectory(bool forAllUsers = false);

// Why a directory given for a version or the library (named by label) cannot be used, or empty
// when it can: empty, relative, a name Windows reserves or cannot hold, or too long.
Phrase directoryProblem(const QString &label, const QString &text);

} // namespace installdefaults
