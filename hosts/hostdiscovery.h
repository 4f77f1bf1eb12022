#pragma once

#include <QDir>
#include <QMap>
#include <QString>

// Version label (the last four characters of the installation directory's name) to the 3ds Max
// installation directory, ascending by label.
using HostTable = QMap<QString, QDir>;

// Fills hosts with every 3ds Max and 3ds Max Design installation that the local machine's
// registry records and whose directory exists. A Design installation replaces a plain one with
// the same label.
void findHosts(HostTable &hosts);

// Starts a run's lines in the log: its command line and the versions found.
void logRunStart(const HostTable &hosts);
