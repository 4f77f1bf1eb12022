#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What becomes of a download once its signature has arrived and holds: the caller may know a
// file here that already verifies against it, and then the body is not fetched.
struct BodyDecision
{
    enum class Kind {
        Fetch, // the body is fetched, as without a decision
        TakeCached, // the download kept from an earlier run verifies: it is this run's download
        AlreadyInstalled, // what is installed verifies: only the signature is kept
        Stop, // nothing more is wanted of this file (a check for updates, a refused older one)
    };
    Kind kind = Kind::Fetch;
};

// Asked with the file's name and the signature's text; on the thread of the download.
using BodyDecider =
    std::function<BodyDecision(const QString &fileName, const QByteArray &signature)>;
