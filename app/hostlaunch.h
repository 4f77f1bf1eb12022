#pragma once

#include <QDir>
#include <QWidget>

// True when no 3ds Max runs, at once or after the user has closed it; false when the user gave up.
bool ensureHostClosed(QWidget *parent);

// Starts 3dsmax.exe from the installation directory without waiting for it. A path too long for
// the shell is not started: cutting it could name another program.
void launchHost(const QDir &installation);

// The path launchHost starts.
QString hostExecutablePath(const QDir &installation);
