/*
 * Moves the lock between objects so that one owner at a time releases it; a moved-from object is
 * left without a handle and Failed.
 */
#include "setuplock.h"

#include <utility>

namespace platform {

SetupLock::~SetupLock()
{
    release();
}

SetupLock::SetupLock(SetupLock &&other) noexcept
    : m_handle(std::exchange(other.m_handle, -1))
    , m_state(std::exchange(other.m_state, State::Failed))
    , m_failure(std::move(other.m_failure))
{
}

SetupLock &SetupLock::operator=(SetupLock &&other) noexcept
{
    // Without this test, assigning an object to itself would release its lock.
    if (this != &other) {
        release();
        m_handle = std::exchange(other.m_handle, -1);
        m_state = std::exchange(other.m_state, State::Failed);
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

} // namespace platform
