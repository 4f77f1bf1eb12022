#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QThread;

// Starts the thread and tells whether it runs. Where the system gives no thread (a limit on
// processes, a machine out of resources), Qt only prints a warning: the thread's work never
// runs and its finished() never comes, so every caller must take another way.
bool startThread(QThread *thread);

// Whether `count` threads can be had at once now: each is started and held until all are.
// Checked before handing work to code that starts threads without telling whether it could.
bool threadsCanBeHad(int count);

// Why work that needed a thread of its own was not done, in a report's words.
QString noThreadReason();

// What work meant for a thread of its own becomes where the system gives none.
enum class WithoutThread {
    // The work and what takes its result run on the caller's thread before the call returns.
    RunHere,
    // Neither runs: the caller takes another way, or says noThreadReason().
    GiveUp,
};

namespace threadstart_detail {
QThread *startOwnThread(QObject *receiver, std::function<void()> work, std::function<void()> done);
}

// Runs `work` on a thread of its own, then hands its result to `done` on the caller's thread,
// where `receiver` lives, once that thread's event loop gets to it; nothing is handed over once
// `receiver` is gone. The thread deletes itself after `done`. Returns it while it runs, or null
// where the system gives no thread, and then does what `fallback` says. A receiver whose work
// refers to it waits for the thread before it goes.
template<typename Work, typename Done>
QThread *runOnOwnThread(QObject *receiver, Work work, Done done, WithoutThread fallback)
{
    using Result = std::invoke_result_t<Work>;
    const auto result = std::make_shared<std::optional<Result>>();
    QThread *thread = threadstart_detail::startOwnThread(
        receiver, [work, result] { result->emplace(work()); },
        [done, result] { done(std::move(**result)); });
    if (!thread && fallback == WithoutThread::RunHere)
        done(work());
    return thread;
}
