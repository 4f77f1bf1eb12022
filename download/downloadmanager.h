#pragma once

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
// directory, and emits finished() once the last one has ended.
class DownloadManager : public QDialog
{
    Q_OBJECT

public:
    explicit DownloadManager(QWidget *parent, int logicalProcessors = QThread::idealThreadCount());

    void requestDownload(const QUrl &url);

    int parallelLimit() const { return maxParallel; }
    const QList<DownloadWidget *> &runningRows() const { return activeRows; }
    const QList<QUrl> &waitingUrls() const { return pendingUrls; }

signals:
    void downloaded(QString path);
    void finished();

public slots:
    void downloadFinished(QNetworkReply *reply);

private:
    void start(const QUrl &url);
    DownloadWidget *rowOf(QNetworkReply *reply) const;
    // Whether the row is done: both its file and its signature have ended, one way or another.
    bool handleEnd(DownloadWidget *row, QNetworkReply *reply);
    void save(DownloadWidget *row);
    void reportError(QNetworkReply *reply);

    QNetworkAccessManager network;
    QVBoxLayout *rowsLayout = nullptr;
    QList<DownloadWidget *> activeRows;
    QList<QUrl> pendingUrls;
    int maxParallel = 1;
};
