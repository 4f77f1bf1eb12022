#pragma once

#include "downloadtask.h"

#include <QDialog>
#include <QList>
#include <QNetworkAccessManager>
#include <QThread>
#include <QUrl>

class DownloadWidget;
class QNetworkReply;
class QVBoxLayout;

// The download dialog: runs at most min(logical processors, 10) downloads at once, queues the
// rest, saves each file with its detached signature (URL + ".minisig") into the download
// directory once both have arrived and agree, and emits finished() once the last one has ended.
class DownloadManager : public QDialog
{
    Q_OBJECT

public:
    explicit DownloadManager(QWidget *parent, int logicalProcessors = QThread::idealThreadCount());

    void requestDownload(const QUrl &url);

    int parallelLimit() const { return maxParallel; }
    // Whether any download still runs or waits.
    bool isDownloading() const { return !rows.isEmpty() || !pendingUrls.isEmpty(); }
    QList<DownloadWidget *> runningRows() const;
    const QList<QUrl> &waitingUrls() const { return pendingUrls; }
    // The files whose download the user cancelled.
    const QStringList &cancelledFiles() const { return cancelled; }

    // The build's limits unless changed before the first request.
    DownloadLimits limits;

signals:
    void downloaded(QString path);
    void finished();

public slots:
    void downloadFinished(QNetworkReply *reply);

private:
    struct Row
    {
        DownloadTask *task;
        DownloadWidget *widget;
    };

    void start(const QUrl &url);
    void rowEnded(DownloadTask *task);
    void reportError(const QString &message);

    QNetworkAccessManager network;
    QVBoxLayout *rowsLayout = nullptr;
    QList<Row> rows;
    QList<QUrl> pendingUrls;
    QStringList cancelled;
    int maxParallel = 1;
};
