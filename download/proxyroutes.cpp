/*
 * Decides which proxy a request takes, in a fixed order: the one set by useOnly, then a remembered
 * answer, then the system's. Answers are kept by scheme, host and port, and beside them what each
 * proxy was told about credentials; one mutex guards both tables.
 */
#include "proxyroutes.h"

#include <QMutexLocker>
#include <QNetworkProxyQuery>

void ProxyRoutes::useOnly(const QNetworkProxy &proxy)
{
    only = proxy;
}

bool ProxyRoutes::knows(const QUrl &url) const
{
    QMutexLocker locked(&guard);
    return only || known.contains(keyOf(url));
}

void ProxyRoutes::remember(const QUrl &url, const QList<QNetworkProxy> &proxies)
{
    QMutexLocker locked(&guard);
    known.insert(keyOf(url), proxies);
}

QList<QNetworkProxy> ProxyRoutes::lookUp(const QUrl &url)
{
    return systemProxyForQuery(QNetworkProxyQuery(url, QNetworkProxyQuery::UrlRequest));
}

QString ProxyRoutes::keyOf(const QUrl &url)
{
    // The path plays no part. A port of -1 marks an address that names none, so one that spells
    // out its default port has an entry of its own.
    return url.scheme().toLower() + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
        + QString::number(url.port(-1));
}

QNetworkProxy ProxyRoutes::proxyFor(const QUrl &url) const
{
    if (only)
        return *only;
    QMutexLocker locked(&guard);
    // An unknown address and an empty list both end as NoProxy. Of several proxies only the first
    // is named here, while queryProxy returns the whole list.
    return known.value(keyOf(url)).value(0, QNetworkProxy(QNetworkProxy::NoProxy));
}

namespace {
QString nameOf(const QNetworkProxy &proxy)
{
    return proxy.hostName().toLower() + QLatin1Char(':') + QString::number(proxy.port());
}
} // namespace

void ProxyRoutes::noteCredentials(const QNetworkProxy &proxy, Credentials credentials)
{
    QMutexLocker locked(&guard);
    told.insert(nameOf(proxy), credentials);
}

ProxyRoutes::Credentials ProxyRoutes::credentialsOf(const QNetworkProxy &proxy) const
{
    QMutexLocker locked(&guard);
    return told.value(nameOf(proxy), Credentials::NotAsked);
}

QList<QNetworkProxy> ProxyRoutes::queryProxy(const QNetworkProxyQuery &query)
{
    if (only)
        return {*only};
    {
        // Held for the search alone: lookUp may take seconds, and remember locks the same mutex,
        // which would deadlock if it were still held.
        QMutexLocker locked(&guard);
        const auto found = known.constFind(keyOf(query.url()));
        if (found != known.constEnd())
            return *found;
    }
    // Only a redirect to a host of its own comes here: asked where it is, as Qt would.
    const QList<QNetworkProxy> proxies = lookUp(query.url());
    remember(query.url(), proxies);
    return proxies;
}
