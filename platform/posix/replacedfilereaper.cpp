#include "../replacedfilereaper.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Each waiting file holds a descriptor; the process may have as few as 1,024.
constexpr std::size_t kMaxWaiting = 64;

} // namespace

struct ReplacedFileReaper::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<int> waiting;
    bool stopping = false;
    std::thread closer; // started with the first file

    void closeWaiting()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            const int handle = waiting.front();
            waiting.pop_front();
            lock.unlock();
            ::close(handle);
            lock.lock();
        }
    }
};

ReplacedFileReaper::ReplacedFileReaper()
    : m_state(std::make_unique<State>())
{
}

ReplacedFileReaper::~ReplacedFileReaper()
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->wake.notify_one();
    if (m_state->closer.joinable())
        m_state->closer.join();
}

void ReplacedFileReaper::take(std::intptr_t handle)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->closer.joinable()) {
            try {
                m_state->closer = std::thread([state = m_state.get()] { state->closeWaiting(); });
            } catch (const std::system_error &) {
                // No thread to be had: every file is freed here, as it was before.
            }
        }
        if (m_state->closer.joinable() && m_state->waiting.size() < kMaxWaiting) {
            m_state->waiting.push_back(static_cast<int>(handle));
            m_state->wake.notify_one();
            return;
        }
    }
    // Behind by that many: this one is freed here, as if it had never been handed over.
    ::close(static_cast<int>(handle));
}

} // namespace platform
