#include "downloadbatch.h"

#include "hosts/pluginlayout.h"

#include "common/threadstart.h"
#include "platform/processes.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkReply>

#include <algorithm>
#include <memory>

namespace {
constexpr unsigned long long kReusedBufferBytes = 32ULL << 20;
constexpr int kDaysPartialsAreKept = 7;
// What the first download needs beside the program's own thread: the thread Qt's manager of
// network configurations starts, Qt's HTTP thread and a body's writer.
constexpr int kThreadsPerDownload = 3;

// Qt's first network manager in a process makes its manager of network configurations, which
// loads the system's bearer plug-ins then, once. They bring threads of their own that nobody
// checks (connman's waits for ever for a D-Bus thread that a process limit never gives), and
// nothing here uses what they know: the manager is made where no plug-in is to be found.
std::unique_ptr<QNetworkAccessManager> networkWithoutBearerPlugins()
{
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    auto network = std::make_unique<QNetworkAccessManager>();
    QCoreApplication::setLibraryPaths(paths);
    return network;
}
} // namespace

DownloadBatch::DownloadBatch(int processors, QObject *parent)
    : QObject(parent)
    , unusedRoutes(std::make_unique<ProxyRoutes>())
    , routes(unusedRoutes.get())
    , maxParallel(std::max(1, std::min(processors, 10)))
{
    limits.maxBytes = BRIXELLE_MAX_DOWNLOAD_BYTES;
    limits.stallMs = BRIXELLE_DOWNLOAD_STALL_SECONDS * 1000;
    // The network stack passes every body through buffers of a few hundred kilobytes: kept for
    // use again, they halve the time a transfer takes.
    platform::reuseFreedBuffersUpTo(kReusedBufferBytes);
    // Bodies that cannot be resumed, or were cut short a week ago or more, are not worth
    // keeping.
    PartialDownload::removeUnresumable(kDaysPartialsAreKept);
}

QNetworkAccessManager *DownloadBatch::networkForDownloads()
{
    if (network)
        return network.get();
    // Qt starts its threads without telling whether it could: without them a request is never
    // sent, and the download would wait for a server that was never asked.
    if (!threadsCanBeHad(kThreadsPerDownload))
        return nullptr;
    network = networkWithoutBearerPlugins();
    network->setProxyFactory(unusedRoutes.release());
    connect(network.get(), &QNetworkAccessManager::finished, this, &DownloadBatch::route);
    connect(network.get(), &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &DownloadBatch::answerProxy);
    return network.get();
}

DownloadBatch::~DownloadBatch() = default;

void DownloadBatch::useProxy(const QNetworkProxy &proxy)
{
    routes->useOnly(proxy);
}

// The downloads of an address wait for its answer; the window goes on meanwhile.
void DownloadBatch::lookUpProxy(const QUrl &url)
{
    const QString key = ProxyRoutes::keyOf(url);
    if (routes->knows(url) || proxyLookups.contains(key))
        return;
    // A lookup still running when the batch goes ends on its own: it only ever returns its
    // result. Without a thread of its own it holds up the caller, but the downloads go on.
    QThread *lookup = runOnOwnThread(
        this, [url] { return ProxyRoutes::lookUp(url); },
        [this, key, url](const QList<QNetworkProxy> &found) {
            proxyLookups.remove(key);
            routes->remember(url, found);
            startWaiting();
        },
        WithoutThread::RunHere);
    if (lookup)
        proxyLookups.insert(key, lookup);
}

void DownloadBatch::answerProxy(const QNetworkProxy &proxy, QAuthenticator *authenticator)
{
    // Asked once a round, whatever the proxy says to it.
    if (!credentialsAsked && proxyCredentials)
        credentials = proxyCredentials(proxy);
    credentialsAsked = true;
    // Qt asks again, with what it was given, when the proxy refused it: left as it is, the
    // request ends with the proxy's refusal instead of asking without end.
    if (!credentials
        || (authenticator->user() == credentials->user
            && authenticator->password() == credentials->password)) {
        routes->noteCredentials(proxy, ProxyRoutes::Credentials::Refused);
        return;
    }
    routes->noteCredentials(proxy, ProxyRoutes::Credentials::Given);
    const ProxyCredentials &given = *credentials;
    authenticator->setUser(given.user);
    authenticator->setPassword(given.password);
}

void DownloadBatch::startWaiting()
{
    while (running.size() < maxParallel && !pendingUrls.isEmpty()
           && routes->knows(pendingUrls.first()))
        start(pendingUrls.takeFirst());
}

void DownloadBatch::request(const QUrl &url)
{
    const bool known = pendingUrls.contains(url)
        || std::any_of(running.cbegin(), running.cend(),
                       [&url](const DownloadTask *task) { return task->url() == url; });
    if (known)
        return;
    pendingUrls.append(url);
    lookUpProxy(url);
    startWaiting();
}

void DownloadBatch::cancelAll()
{
    pendingUrls.clear();
    const QList<DownloadTask *> tasks = running;
    for (DownloadTask *task : tasks)
        task->cancel();
}

void DownloadBatch::start(const QUrl &url)
{
    QNetworkAccessManager *reachable = networkForDownloads();
    auto *task = new DownloadTask(reachable, *routes, url, limits, this);
    if (task->fileName() == pluginlayout::archiveName())
        task->updateLibraryIn(libraryDirectory);
    connect(task, &DownloadTask::saved, this, [this, task](const QString &path) {
        emit saved(path);
        ended(task);
    });
    connect(task, &DownloadTask::failed, this, [this, task](const Phrase &message) {
        if (message.isEmpty())
            cancelled.append(task->fileName());
        emit taskFailed(task, message);
        ended(task);
    });
    connect(task, &DownloadTask::notNeeded, this, [this, task](BodyDecision::Kind kind) {
        emit notNeeded(task, kind);
        ended(task);
    });
    task->decideBodyWith(decideBody);
    running.append(task);
    emit taskStarted(task);
    task->start();
}

void DownloadBatch::route(QNetworkReply *reply)
{
    for (DownloadTask *task : qAsConst(running)) {
        if (task->owns(reply))
            return task->handleFinished(reply);
    }
    reply->deleteLater();
}

void DownloadBatch::ended(DownloadTask *task)
{
    if (!running.removeOne(task))
        return;
    emit taskEnded(task);
    task->deleteLater();
    startWaiting();
    if (running.isEmpty())
        emit finished();
}
