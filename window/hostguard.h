#pragma once

class QWidget;

// True when no 3ds Max runs, at once or after the user has closed it; false when the user gave up.
bool ensureHostClosed(QWidget *parent);
