#pragma once

#include "olderdownload.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

#include <optional>

// Which rows may take a download older than what is installed: every row on a command line
// with --allow-downgrade, the rows the user agreed to in the window. Given on the front end's
// thread, asked on the installation's.
class DowngradeConsent
{
public:
    void allowAll();
    void allow(const QString &label);
    bool allows(const QString &label) const;
    // The rows kept as they were because their download was older.
    void noteKept(const QString &label);
    QStringList kept() const;
    // A row whose download its signature alone showed to be older, so that its body never came.
    void noteOlderBeforeBody(const OlderDownload &older);
    std::optional<OlderDownload> olderBeforeBody(const QString &label) const;

private:
    mutable QMutex mutex;
    bool all = false;
    QStringList allowed;
    QStringList keptRows;
    QHash<QString, OlderDownload> olderWithoutBody;
};
