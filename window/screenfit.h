#pragma once

#include <QSize>

// Before the application exists: lets Qt scale by each screen's own factor, fractions kept
// (1.5 stays 1.5). Where even the smallest window would not fit the available area of the
// primary screen at that factor, lowers the factor until it fits, but never below 1: Qt's widgets
// draw cut text and buttons at factors below 1. A frameless window that does not fit cannot be
// moved to reach its buttons.
void fitWindowToScreen(int argc, char *argv[], const QSize &smallestWindow);
