#include "downloadbatch.h"

#include "common/threadstart.h"
#include "platform/processes.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>

#include <algorithm>
#include <memory>

namespace {
// Only asked of the system's proxy configuration; nothing is ever sent there.
const char kProxyReferenceAddress[] = "http://www.example.com/";
constexpr unsigned long long kReusedBufferBytes = 32ULL << 20;
} // namespace

DownloadBatch::DownloadBatch(int logicalProcessors, QObject *parent)
    : QObject(parent)
    , maxParallel(std::max(1, std::min(logicalProcessors, 10)))
{
    limits.maxBytes = BRIXELLE_MAX_DOWNLOAD_BYTES;
    limits.stallMs = BRIXELLE_DOWNLOAD_STALL_SECONDS * 1000;
    // The network stack passes every body through buffers of a few hundred kilobytes: kept for
    // use again, they halve the time a transfer takes.
    platform::reuseFreedBuffersUpTo(kReusedBufferBytes);
    connect(&network, &QNetworkAccessManager::finished, this, &DownloadBatch::route);
    lookUpProxy();
}

DownloadBatch::~DownloadBatch()
{
    // A lookup still running ends on its own and deletes itself; it only ever writes its result.
    if (proxyLookup) {
        proxyLookup->disconnect(this);
        proxyLookup->setParent(nullptr);
        connect(proxyLookup, &QThread::finished, proxyLookup, &QObject::deleteLater);
    }
}

// The system's proxy settings may ask for automatic detection, which can take seconds (WPAD
// on Windows): asked on a thread of its own, so that the window goes on while it runs. The
// downloads wait for it.
void DownloadBatch::lookUpProxy()
{
    auto found = std::make_shared<QList<QNetworkProxy>>();
    const auto lookUp = [found] {
        *found = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
            QUrl(QString::fromLatin1(kProxyReferenceAddress)), QNetworkProxyQuery::UrlRequest));
    };
    const auto useFound = [this, found] {
        if (!found->isEmpty())
            network.setProxy(found->first());
        proxyKnown = true;
        startWaiting();
    };
    proxyLookup = QThread::create(lookUp);
    proxyLookup->setParent(this);
    connect(proxyLookup, &QThread::finished, this, [this, useFound] {
        proxyLookup->deleteLater();
        proxyLookup = nullptr;
        useFound();
    });
    if (startThread(proxyLookup))
        return;
    // Without a thread of its own the lookup holds up the caller, but the downloads go on.
    delete proxyLookup;
    proxyLookup = nullptr;
    lookUp();
    useFound();
}

void DownloadBatch::startWaiting()
{
    while (proxyKnown && running.size() < maxParallel && !pendingUrls.isEmpty())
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
    auto *task = new DownloadTask(network, url, limits, this);
    connect(task, &DownloadTask::saved, this, [this, task](const QString &path) {
        emit saved(path);
        ended(task);
    });
    connect(task, &DownloadTask::failed, this, [this, task](const QString &message) {
        if (message.isEmpty())
            cancelled.append(task->fileName());
        emit taskFailed(task, message);
        ended(task);
    });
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
