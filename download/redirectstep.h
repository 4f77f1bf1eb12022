#pragma once

#include "common/phrase.h"

#include <QUrl>

class QNetworkReply;

// The setup follows a server's redirects itself, one reply per answer: Qt's own following
// reuses the reply of the first answer, and that reply can take in the first answer's headers
// and length again after the redirect (Qt 5.15 may send the first request once more on its
// thread), so a body would be measured against a redirect page. Each step decides from the
// answer alone where the download goes next, or why it goes nowhere.
class RedirectStep
{
public:
    // Whether the reply's answer sends the request elsewhere: one of the redirect statuses
    // with somewhere to go. Known once the reply's headers have come.
    static bool isRedirect(const QNetworkReply &reply);

    // The next address of a download of `name` first asked at `asked`, after `stepsTaken`
    // redirects, or a refusal: a scheme other than http and https, https sent on to http,
    // or redirects without end.
    static RedirectStep from(const QNetworkReply &reply, int stepsTaken, const QUrl &asked,
                             const QString &name);

    QUrl target() const { return next; }
    // Why the redirect is not followed; empty when it is.
    Phrase refusal() const { return why; }

    static constexpr int kMaxSteps = 5;

private:
    QUrl next;
    Phrase why;
};
