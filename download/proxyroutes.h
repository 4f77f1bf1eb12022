#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QUrl>

#include <optional>

// Which proxy each address goes through: the one a command line names, or what the system's
// settings say for that scheme and host (a PAC script may answer each one differently). Asking
// the system can take seconds (WPAD on Windows), so DownloadBatch asks off the window's thread
// with lookUp() and hands the answer here before any request goes to that host.
class ProxyRoutes : public QNetworkProxyFactory
{
public:
    void useOnly(const QNetworkProxy &proxy);
    bool knows(const QUrl &url) const;
    void remember(const QUrl &url, const QList<QNetworkProxy> &proxies);
    // The system's answer for this address; may take seconds.
    static QList<QNetworkProxy> lookUp(const QUrl &url);
    static QString keyOf(const QUrl &url);
    // The proxy that this address goes through, as far as known; NoProxy for none.
    QNetworkProxy proxyFor(const QUrl &url) const;

    // What a proxy that asked who the downloads are was told: a user name and password, or
    // nothing it accepts (none given, or the same refused again).
    enum class Credentials { NotAsked, Given, Refused };
    void noteCredentials(const QNetworkProxy &proxy, Credentials credentials);
    Credentials credentialsOf(const QNetworkProxy &proxy) const;

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override;

private:
    std::optional<QNetworkProxy> only;
    // Read by the network's own thread too.
    mutable QMutex guard;
    QHash<QString, QList<QNetworkProxy>> known;
    QHash<QString, Credentials> told; // by the proxy's host:port
};
