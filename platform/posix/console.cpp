/*
 * Turns SIGINT and SIGTERM into a flag that, once set, stays set for stopRequested() to report.
 */
#include "../console.h"

#include <csignal>

namespace platform {

namespace {
// This type can be written from a signal handler.
volatile std::sig_atomic_t stopFlag = 0;

void onStopSignal(int)
{
    stopFlag = 1;
}
} // namespace

void attachParentConsole() { }

void catchStopRequests()
{
    struct sigaction action
    {
    };
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested()
{
    return stopFlag != 0;
}

} // namespace platform
