#include "keptcopy.h"

#include "files.h"
#include "processes.h"
#include "setuplock.h"
#include "systemerror.h"

#include <chrono>
#include <thread>

namespace platform {

bool removeKeptCopyFolder(std::u16string &why)
{
    const std::u16string folder = keptCopyDirectory();
    if (folder.empty()) {
        why = u"the system names no folder for it";
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        // Starts empty in each attempt, so why names the first entry that failed in the last one.
        std::u16string failed;
        const int left = removeTree(folder, [&failed](const std::u16string &path, bool removed) {
            if (!removed && failed.empty())
                failed = path + u": " + lastErrorText();
        });
        if (left == 0 && !pathExists(folder)) {
            // The maker's folder above it goes too once nothing else is in it; a folder that
            // holds anything refuses to go.
            const std::size_t separator = folder.find_last_of(u"\\/");
            if (separator != std::u16string::npos && separator > 0)
                removeDirectory(folder.substr(0, separator));
            return true;
        }
        // Attempts 0 to 50 make 51 tries with 50 pauses of 100 ms, about five seconds of waiting.
        if (attempt == 50) {
            why = failed.empty() ? folder + u" stays" : failed;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

bool removeKeptCopyAfter(unsigned long processId, const std::function<bool()> &stillWanted,
                         std::u16string &why)
{
    if (!waitForProcessEnd(processId, 60000)) {
        why = u"the setup that started the removal has not ended";
        return false;
    }
    // The setup that started this held the lock until its end; a short wait covers a system
    // that lets go of it a moment late. Another setup holding it longer may be installing.
    SetupLock lock;
    for (int attempt = 0; attempt < 20; ++attempt) {
        lock = SetupLock::acquire();
        if (lock.state() != SetupLock::State::Busy)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (lock.state() == SetupLock::State::Busy) {
        why = u"another setup is running, which may be installing again";
        return false;
    }
    if (lock.state() != SetupLock::State::Held) {
        why = u"the one-setup lock cannot be taken: " + lock.failure();
        return false;
    }
    if (stillWanted && !stillWanted()) {
        why = u"the plug-in was installed again since";
        return false;
    }
    return removeKeptCopyFolder(why);
}

} // namespace platform
