#pragma once

#include "downloadtask.h"
#include "proxyroutes.h"

#include "platform/processes.h"

#include <QHash>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QAuthenticator;

// Who the downloads are at a proxy that asks.
struct ProxyCredentials
{
    QString user;
    QString password;
};

// A round of downloads without a window: runs at most min(processors, 10) tasks at once,
// queues the rest, and tells what each task did. The download dialog and the command line are
// two faces of it.
class DownloadBatch : public QObject
{
    Q_OBJECT

public:
    explicit DownloadBatch(int processors = platform::usableProcessors(),
                           QObject *parent = nullptr);
    ~DownloadBatch() override;

    // Each address is fetched once per round; a repeated request is ignored.
    void request(const QUrl &url);
    // Drops what waits and cancels what runs.
    void cancelAll();

    int parallelLimit() const { return maxParallel; }
    bool isDownloading() const { return !running.isEmpty() || !pendingUrls.isEmpty(); }
    const QList<DownloadTask *> &runningTasks() const { return running; }
    const QList<QUrl> &waitingUrls() const { return pendingUrls; }
    // The files whose download was cancelled.
    const QStringList &cancelledFiles() const { return cancelled; }

    // Every address through this proxy, instead of the system's settings (the command line's
    // --proxy). Before the first request.
    void useProxy(const QNetworkProxy &proxy);
    // What is said to a proxy that asks who the downloads are: asked of this when first needed.
    // Nothing given, or nothing that the proxy accepts, ends the downloads through it.
    std::function<std::optional<ProxyCredentials>(const QNetworkProxy &)> proxyCredentials;

    // The build's limits unless changed before the first request.
    DownloadLimits limits;
    // Asked by every task once its signature holds (see DownloadTask::decideBodyWith).
    BodyDecider decideBody;
    // Where the library is installed, for its archive to update it by its changed entries;
    // empty: the archive is fetched whole.
    QString libraryDirectory;

signals:
    void taskStarted(DownloadTask *task);
    void saved(const QString &path);
    // message is empty when the task was cancelled.
    void taskFailed(DownloadTask *task, const Phrase &message);
    // The body was not fetched, as decideBody said.
    void notNeeded(DownloadTask *task, BodyDecision::Kind kind);
    // After saved or taskFailed; the task is deleted later.
    void taskEnded(DownloadTask *task);
    void finished();

private:
    // Asks the system which proxy an address goes through, on a thread of its own.
    void lookUpProxy(const QUrl &url);
    void answerProxy(const QNetworkProxy &proxy, QAuthenticator *authenticator);
    // Starts what waits, in order and as far as the limit allows, once its proxy is known.
    void startWaiting();
    void start(const QUrl &url);
    // The network, made when the first download starts and only where the threads it needs
    // can be had; null when they cannot.
    QNetworkAccessManager *networkForDownloads();
    void route(QNetworkReply *reply);
    void ended(DownloadTask *task);

    std::unique_ptr<QNetworkAccessManager> network;
    std::unique_ptr<ProxyRoutes> unusedRoutes; // until the network, which takes them, is made
    ProxyRoutes *routes;
    QHash<QString, QThread *> proxyLookups; // by ProxyRoutes::keyOf
    std::optional<ProxyCredentials> credentials;
    bool credentialsAsked = false;
    QList<DownloadTask *> running;
    QList<QUrl> pendingUrls;
    QStringList cancelled;
    int maxParallel = 1;
};
