#pragma once

namespace platform {

// Keeps the program's windows on the window system that it carries. The Windows program has one
// of Qt's platforms linked in; a QT_QPA_PLATFORM that names another (set for some other Qt
// program) would stop it at start with an error box, which nobody answers in a script's run.
// Called before the application object is made. Elsewhere Qt's own platforms are all at hand.
void keepOwnGuiPlatform();

// Whether the user has asked the system for high contrast (Windows' high-contrast mode). Where
// the system has no such setting, false: the window's palette tells it there.
bool highContrastOn();

} // namespace platform
