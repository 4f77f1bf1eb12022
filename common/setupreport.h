#pragma once

#include "phrase.h"

#include <QList>
#include <QStringList>

#include <functional>

// Told what a worker is doing now, in a few words ("Installing for 3ds Max 2021"). Called on
// the worker's thread.
using ProgressReport = std::function<void(const Phrase &)>;

// Asked by a worker between two steps whether it is to stop there. Called on its thread.
using StopCheck = std::function<bool()>;

// What an installation or a removal did: what was done, and what failed, in a few plain words
// each ("2021: the download's signature was refused").
struct SetupReport
{
    QStringList done; // version labels, and the library's label
    // Those of `done` that were already as they should be: nothing of them was written.
    QStringList upToDate;
    QList<Phrase> failures;
    // What the user should know although nothing failed ("Library: the folder … stays").
    QList<Phrase> notes;
    bool stopped = false; // ended before doing anything: the page that ran it stays
    bool interrupted = false; // told to stop; what was begun before is whole

    void fail(const Phrase &what, const Phrase &why);
    void note(const Phrase &what, const Phrase &why);
    bool failed() const { return !failures.isEmpty(); }
    // Everything asked for was done: nothing failed and the run was not told to stop.
    bool allDone() const { return !failed() && !interrupted; }
    // The failures, then the notes, a line each in the window's language; empty when there is
    // nothing to tell.
    QString summary() const;
};
