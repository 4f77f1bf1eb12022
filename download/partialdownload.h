#pragma once

#include "platform/filelock.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <memory>

// A body cut short by a crash, a kill or a lost network, kept for the next run: one per address
// in the user's private download directory, beside what tells whether the server still offers
// the same file (its ETag or Last-Modified, and its length). Held by one process at a time.
class PartialDownload
{
public:
    // This address's kept body, held by this process; null where another process holds it or
    // there is no private directory.
    static std::unique_ptr<PartialDownload> claim(const QUrl &address);
    // Where the body of this address is kept; empty where there is no private directory.
    static QString bodyPathFor(const QUrl &address);
    // Removes what nobody holds and that is not worth keeping: a body that cannot be resumed
    // (nothing beside it says what the server called it and how long it is), or one nobody has
    // written to for this many days.
    static void removeUnresumable(int days);
    // Removes every kept body that nobody holds.
    static void removeAll();

    QString bodyPath() const { return base + QStringLiteral(".part"); }
    // The bytes kept, and the server's word for them; 0 and empty when nothing can be resumed.
    qint64 keptBytes() const;
    QByteArray validator() const { return keptValidator; }
    qint64 total() const { return keptTotal; }
    // Whether the body arriving now could be resumed by a later run.
    bool resumable() const { return !keptValidator.isEmpty() && keptTotal >= 0; }

    // What the server says of the body now arriving: written before its bytes are.
    void describe(const QByteArray &validator, qint64 total);
    // The body and what describes it go (the body may have been moved away already).
    void discard();

private:
    PartialDownload(const QString &base, platform::FileLock lock);
    QString metaPath() const { return base + QStringLiteral(".meta"); }

    QString base;
    platform::FileLock lock;
    QByteArray keptValidator;
    qint64 keptTotal = -1;
};
