#pragma once

#include <QString>
#include <QStringList>

// What an installation or a removal did: what was done, and what failed, in a few plain words
// each ("2021: the download's signature was refused").
struct SetupReport
{
    QStringList done; // version labels, and the library's label
    QStringList failures;
    bool stopped = false; // ended before doing anything: the page that ran it stays

    void fail(const QString &what, const QString &why);
    bool failed() const { return !failures.isEmpty(); }
    QString summary() const;
};
