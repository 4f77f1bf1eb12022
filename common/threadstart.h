#pragma once

#include <QString>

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
