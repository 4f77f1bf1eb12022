#pragma once

#include <QString>

// The log of every run, the window's and the command line's: appended, one line per event with
// the time in UTC. Any thread may write to it. The file is never opened through a link, and a
// log that cannot be opened loses its lines without stopping the run; failure() says why.
namespace setuplog {

// %TEMP%\brixelle-setup.log on Windows; elsewhere the same name inside the user's private
// temporary directory, which no other user can plant a link in.
QString defaultPath();

// Where the lines go from now on; the default until this is called.
void useFile(const QString &path);
QString path();

// Opens the log now, so that a log that cannot be written is known before anything is done.
// Whether it is open.
bool open();
// Why the log cannot be written; empty while it can.
QString failure();

void write(const QString &event);
// A count as the log writes it whatever the language of the window or the system: 1,234,567.
QString number(qint64 value);

} // namespace setuplog
