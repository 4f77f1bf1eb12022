#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One setup at a time on a machine: held from acquire() until the object goes (or the process
// ends, however it ends). On Windows a named mutex in the Global\ namespace, so that a setup in
// another session counts too; elsewhere an advisory lock on a file beside the registry's hives,
// which are this backend's machine.
class SetupLock
{
public:
    enum class State { Held, Busy, Failed };

    SetupLock() = default;
    ~SetupLock();
    SetupLock(SetupLock &&other) noexcept;
    SetupLock &operator=(SetupLock &&other) noexcept;
    SetupLock(const SetupLock &) = delete;
    SetupLock &operator=(const SetupLock &) = delete;

    // Never waits: Busy when another setup holds it.
    static SetupLock acquire();

    State state() const { return m_state; }
    // The system's reason when Failed.
    const std::u16string &failure() const { return m_failure; }

private:
    void release();

    std::intptr_t m_handle = -1;
    State m_state = State::Failed;
    std::u16string m_failure;
};

} // namespace platform
