#pragma once

#include "common/phrase.h"
#include "verify/signaturecheck.h"

#include <QList>
#include <QSslError>
#include <QString>

class ProxyRoutes;
class QNetworkReply;
class QUrl;

// What went wrong with a transfer, in words that name the server and the reason rather than
// the network stack's codes.
namespace transferproblem {

// "the certificate of HOST is not trusted", "... has expired", "... is for another host"; empty
// when the errors say nothing of the certificate.
Phrase certificate(const QList<QSslError> &errors, const QString &host);

// What certificate() said of a server, kept for the other transfers to it: Qt tells the
// certificate's errors to only one of the transfers that share its handshake.
void rememberCertificate(const QUrl &server, const Phrase &fault);

// Why the reply ended, for a file named `name`; `certificateFault` is what
// certificate() said of the reply's handshake, if anything. A failure on the way through a
// proxy names the proxy, not the server.
Phrase describe(const QNetworkReply &reply, const QString &name, const Phrase &certificateFault,
                const ProxyRoutes &routes);

// Why a file or its signature is not trusted, from the check's verdict on them.
Phrase untrusted(verify::Verdict verdict);

} // namespace transferproblem
