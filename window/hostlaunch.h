#pragma once

#include <QDir>

// Starts 3dsmax.exe from the installation directory without waiting for it. A path too long for
// the shell is not started: cutting it could name another program.
void launchHost(const QDir &installation);

// The path launchHost starts.
QString hostExecutablePath(const QDir &installation);
