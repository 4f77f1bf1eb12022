#include "transferproblem.h"

#include <QNetworkReply>
#include <QUrl>

namespace transferproblem {

QString certificate(const QList<QSslError> &errors, const QString &host)
{
    for (const QSslError &error : errors) {
        const auto said = [&host](const char *what) {
            return QStringLiteral("the certificate of %1 %2").arg(host, QLatin1String(what));
        };
        switch (error.error()) {
        case QSslError::CertificateExpired:
            return said("has expired");
        case QSslError::CertificateNotYetValid:
            return said("is not valid yet");
        case QSslError::HostNameMismatch:
            return said("is for another host");
        case QSslError::CertificateRevoked:
            return said("has been revoked");
        case QSslError::SelfSignedCertificate:
        case QSslError::SelfSignedCertificateInChain:
        case QSslError::UnableToGetLocalIssuerCertificate:
        case QSslError::UnableToGetIssuerCertificate:
        case QSslError::UnableToVerifyFirstCertificate:
        case QSslError::CertificateUntrusted:
        case QSslError::CertificateRejected:
            return said("is not trusted");
        default:
            break;
        }
    }
    if (errors.isEmpty())
        return {};
    return QStringLiteral("the certificate of %1 cannot be checked: %2")
        .arg(host, errors.first().errorString());
}

QString describe(const QNetworkReply &reply, const QString &name, const QUrl &asked,
                 const QString &certificateFault)
{
    switch (reply.error()) {
    case QNetworkReply::SslHandshakeFailedError:
        if (!certificateFault.isEmpty())
            return QStringLiteral("%1 cannot be downloaded: %2.").arg(name, certificateFault);
        break;
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("%1 cannot be downloaded: %2 sends it on to %3, which is not "
                              "encrypted.")
            .arg(name, reply.url().toDisplayString(),
                 QString::fromLatin1(reply.rawHeader("Location")));
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("%1 cannot be downloaded: the redirects from %2 do not end.")
            .arg(name, asked.toDisplayString());
    default:
        break;
    }
    return reply.errorString();
}

} // namespace transferproblem
