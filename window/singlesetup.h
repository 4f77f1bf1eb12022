#pragma once

namespace platform {
class SetupLock;
}
class QWidget;

// Takes the machine's setup lock for the window's run. While another setup holds it, the user
// is told so and may wait for it to finish (Retry) or close this one. Whether the lock is held.
bool holdSetupLock(platform::SetupLock &lock, QWidget *parent = nullptr);
