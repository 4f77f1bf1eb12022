#pragma once

#include "downloadtask.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QUrl>

// A round of downloads without a window: runs at most min(logical processors, 10) tasks at once,
// queues the rest, and tells what each task did. The download dialog and the command line are
// two faces of it.
class DownloadBatch : public QObject
{
    Q_OBJECT

public:
    explicit DownloadBatch(int logicalProcessors = QThread::idealThreadCount(),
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

    // The build's limits unless changed before the first request.
    DownloadLimits limits;

signals:
    void taskStarted(DownloadTask *task);
    void saved(const QString &path);
    // message is empty when the task was cancelled.
    void taskFailed(DownloadTask *task, const QString &message);
    // After saved or taskFailed; the task is deleted later.
    void taskEnded(DownloadTask *task);
    void finished();

private:
    void lookUpProxy();
    // Starts what waits, as far as the limit allows, once the proxy is known.
    void startWaiting();
    void start(const QUrl &url);
    void route(QNetworkReply *reply);
    void ended(DownloadTask *task);

    QNetworkAccessManager network;
    QList<DownloadTask *> running;
    QList<QUrl> pendingUrls;
    QStringList cancelled;
    int maxParallel = 1;
    QThread *proxyLookup = nullptr;
    bool proxyKnown = false;
};
