#pragma once

#include <QByteArray>
#include <QString>

class PartialDownload;

// Gives a body that passed its check the name the installation takes it by, with its detached
// signature beside it, and lets go of what was kept of it for a later run. Where that fails,
// nothing is left under either final name, and what was kept stays for the caller to drop.
class VerifiedFilePlacer
{
public:
    // `body` is the checked body's file, renamed to `target`; `kept` (may be null) is where the
    // body was kept. False with the system's reason in `why`.
    static bool place(const QString &body, const QString &target, const QByteArray &signature,
                      PartialDownload *kept, QString &why);
};
