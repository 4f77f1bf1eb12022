#include "transferproblem.h"

#include "proxyroutes.h"

#include <QHash>
#include <QNetworkReply>
#include <QUrl>

namespace transferproblem {

namespace {
QString serverKey(const QUrl &url)
{
    return url.host().toLower() + QLatin1Char(':') + QString::number(url.port(443));
}

QHash<QString, Phrase> &certificateFaults()
{
    static QHash<QString, Phrase> faults;
    return faults;
}
} // namespace

void rememberCertificate(const QUrl &server, const Phrase &fault)
{
    if (!fault.isEmpty())
        certificateFaults().insert(serverKey(server), fault);
}

Phrase certificate(const QList<QSslError> &errors, const QString &host)
{
    // The first error with a wording of its own wins, by its place in the list and not by its
    // weight. Others are passed over: if one of them stands before a host mismatch, the mismatch
    // is still what gets reported.
    for (const QSslError &error : errors) {
        switch (error.error()) {
        case QSslError::CertificateExpired:
            return Phrase::translate("TransferProblem", "the certificate of %1 has expired")
                .arg(host);
        case QSslError::CertificateNotYetValid:
            return Phrase::translate("TransferProblem", "the certificate of %1 is not valid yet")
                .arg(host);
        case QSslError::HostNameMismatch:
            return Phrase::translate("TransferProblem", "the certificate of %1 is for another host")
                .arg(host);
        case QSslError::CertificateRevoked:
            return Phrase::translate("TransferProblem", "the certificate of %1 has been revoked")
                .arg(host);
        // These codes differ in where the chain of certificates breaks, but for the user they come
        // to the same: it was not accepted as trusted.
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
            return Phrase::translate("TransferProblem", "the certificate of %1 is not trusted")
                .arg(host);
        default:
            break;
        }
    }
    // Only an empty list gives an empty phrase, and first() below needs a list that has an entry.
    // Reaching that line means that no error had a wording of its own, so the first one's text is
    // quoted.
    if (errors.isEmpty())
        return {};
    return Phrase::translate("TransferProblem", "the certificate of %1 cannot be checked: %2")
        .arg(host)
        .arg(errors.first().errorString());
}

namespace {
// Errors that Qt gives where the connection to a proxy fails: its own proxy codes, and the
// unspecific one that its HTTP layer gives for a proxy's refusals.
bool atTheProxy(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
    // Says nothing of a proxy by itself, so this answer counts only together with the check that
    // the address goes through one.
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}
} // namespace

Phrase describe(const QNetworkReply &reply, const QString &name, const Phrase &certificateFault,
                const ProxyRoutes &routes)
{
    const QNetworkProxy proxy = routes.proxyFor(reply.url());
    const bool throughProxy =
        proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::Socks5Proxy;
    if (throughProxy && atTheProxy(reply.error())) {
        const QString proxyName = QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port());
        switch (routes.credentialsOf(proxy)) {
        case ProxyRoutes::Credentials::Refused:
            return Phrase::translate("TransferProblem",
                                     "%1 cannot be downloaded: the proxy %2 asks for a user name "
                                     "and password, and none that it accepts was given.")
                .arg(name)
                .arg(proxyName);
        case ProxyRoutes::Credentials::Given:
            // Through a tunnel (https) Qt tells a refusal of the password in no other way.
            return Phrase::translate("TransferProblem",
                                     "%1 cannot be downloaded: the proxy %2 did not let it "
                                     "through (%3); is the user name and password given for it "
                                     "right?")
                .arg(name)
                .arg(proxyName)
                .arg(reply.errorString());
        case ProxyRoutes::Credentials::NotAsked:
            break;
        }
        return Phrase::translate("TransferProblem",
                                 "%1 cannot be downloaded: the proxy %2 failed: %3")
            .arg(name)
            .arg(proxyName)
            .arg(reply.errorString());
    }
    switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError: {
        const Phrase fault = !certificateFault.isEmpty()
            ? certificateFault
            : certificateFaults().value(serverKey(reply.url()));
        if (!fault.isEmpty())
            return Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
                .arg(name)
                .arg(fault);
        // Without a word on the certificate, the server and the setup found no protocol or
        // cipher they both accept.
        return Phrase::translate("TransferProblem",
                                 "%1 cannot be downloaded: %2 offers no encryption that is safe "
                                 "today (an outdated TLS version or cipher), so no secure "
                                 "connection was made.")
            .arg(name)
            .arg(reply.url().host());
    }
    default:
        break;
    }
    return Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
        .arg(name)
        .arg(reply.errorString());
}

Phrase untrusted(verify::Verdict verdict)
{
    using verify::Verdict;
    switch (verdict) {
    case Verdict::Authentic:
        break;
    case Verdict::MalformedKey:
        return Phrase::translate("TransferProblem", "the trusted key is not a minisign public key");
    case Verdict::MalformedSignature:
        return Phrase::translate("TransferProblem", "the signature file is malformed");
    case Verdict::UnknownAlgorithm:
        return Phrase::translate("TransferProblem", "the signature algorithm is unknown");
    case Verdict::OtherKey:
        return Phrase::translate("TransferProblem", "the file was signed by another key");
    case Verdict::BadSignature:
        return Phrase::translate("TransferProblem", "the file does not match its signature");
    case Verdict::BadTrustedComment:
        return Phrase::translate("TransferProblem",
                                 "the trusted comment does not match its signature");
    case Verdict::OtherFile:
        return Phrase::translate("TransferProblem", "the signature belongs to another file");
    case Verdict::Unreadable:
        return Phrase::translate("TransferProblem", "the file cannot be read");
    case Verdict::TooLarge:
        return Phrase::translate("TransferProblem",
                                 "the file is too large for its kind of signature");
    case Verdict::CryptoUnavailable:
        return Phrase::translate("TransferProblem", "the cryptography library failed");
    }
    return Phrase();
}

} // namespace transferproblem
