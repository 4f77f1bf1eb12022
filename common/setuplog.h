#pragma once

#include <QString>

// The log of every run, the window's and the command line's: appended, one line per event with
// the time in UTC. Any thread may write to it. Nothing is written before the first write, and a
// log that cannot be opened loses its lines without stopping the run.
namespace setuplog {

// %TEMP%\brixelle-setup.log on Windows; elsewhere the same name inside the user's private
// temporary directory, which no other user can plant a link in.
QString defaultPath();

// Where the lines go from now on; the default until this is called.
void useFile(const QString &path);
QString path();

void write(const QString &event);

} // namespace setuplog
