#pragma once

#include <QStringList>

// Closes the download dialog that a press of Install leaves open when it was given nothing to
// fetch, and notes what it was asked for.
struct DialogWatch
{
    QStringList requests;
    bool closeWhenIdle = true;
    // Looks once the events of the press have run.
    void arm();
};
