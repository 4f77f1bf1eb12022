#pragma once

#include "window/stagepicture.h"

#include <QCoreApplication>
#include <QString>

struct SetupReport;

// What the end page tells of a run, in the window's language: a headline that never claims
// more than was done, and the details behind it. A screen reader reads both when the focus
// reaches the end page, so they must be as true as the boxes before it.
struct OutcomeWords
{
    Q_DECLARE_TR_FUNCTIONS(OutcomeWords)

public:
    QString headline;
    QString details;

    static OutcomeWords of(const SetupReport &report, stagepicture::Work work);
    QString spoken() const;
};
