#include "download/tlstrust.h"

#include "platform/tlstrust.h"

#include <QSslConfiguration>

#include <openssl/crypto.h>

void keepTlsToSystemTrust()
{
    if (!platform::tlsTrustsOnlyRootsGivenAtStart())
        return;
    // The configuration is settled once per process: every later start of OpenSSL, Qt's
    // included, finds it done and loads none.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
    // Roots set explicitly turn off Qt's look-up of roots on demand, which on Windows also hands
    // OpenSSL the Unix folders of certificates for every connection.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(configuration);
}
