#include "redirectstep.h"

#include <QNetworkReply>
#include <QNetworkRequest>

bool RedirectStep::isRedirect(const QNetworkReply &reply)
{
    switch (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) {
    case 301:
    case 302:
    case 303:
    case 307:
    case 308:
        break;
    default:
        return false;
    }
    return reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().isValid();
}

RedirectStep RedirectStep::from(const QNetworkReply &reply, int stepsTaken, const QUrl &asked,
                                const QString &name)
{
    RedirectStep step;
    const QUrl here = reply.url();
    // A relative Location is taken from where the answer came from.
    const QUrl there =
        here.resolved(reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    const QString scheme = there.scheme().toLower();
    if (stepsTaken >= kMaxSteps) {
        step.why = Phrase::translate("TransferProblem",
                                     "%1 cannot be downloaded: the redirects from %2 do not end.")
                       .arg(name)
                       .arg(asked.toDisplayString());
    } else if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        step.why =
            Phrase::translate("TransferProblem",
                              "%1 cannot be downloaded: %2 sends it on to %3, which is not an "
                              "http or https address.")
                .arg(name)
                .arg(here.toDisplayString())
                .arg(there.toDisplayString());
    } else if (here.scheme().toLower() == QLatin1String("https")
               && scheme == QLatin1String("http")) {
        step.why = Phrase::translate("TransferProblem",
                                     "%1 cannot be downloaded: %2 sends it on to %3, which is not "
                                     "encrypted.")
                       .arg(name)
                       .arg(here.toDisplayString())
                       .arg(there.toDisplayString());
    } else {
        step.next = there;
    }
    return step;
}
