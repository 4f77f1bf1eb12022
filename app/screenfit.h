#pragma once

#include <QSize>

// Before the application exists: lets Qt scale by each screen's own factor, fractions kept
// (1.5 stays 1.5), and where even so a window of this logical size would not fit the available
// area of the primary screen, scales the whole program down until it does. A frameless window
// that does not fit cannot be moved to reach its buttons.
void fitWindowToScreen(int argc, char *argv[], const QSize &window);
