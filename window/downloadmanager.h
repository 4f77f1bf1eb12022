#pragma once

#include "download/downloadbatch.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QUrl>

class DownloadWidget;
class QKeyEvent;
class QLabel;
class QVBoxLayout;

// The download dialog: a row per running download of its round (see DownloadBatch), each
// failure told in a box, closed once the last one has ended.
class DownloadManager : public QDialog
{
    Q_OBJECT

public:
    explicit DownloadManager(QWidget *parent, int processors = platform::usableProcessors());

    void requestDownload(const QUrl &url) { batch.request(url); }
    // See DownloadBatch::decideBody; before the first request.
    void decideBodyWith(const BodyDecider &decider) { batch.decideBody = decider; }
    // The library folder that a download of the library may update by its changed entries.
    void setLibraryDirectory(const QString &directory) { batch.libraryDirectory = directory; }

    int parallelLimit() const { return batch.parallelLimit(); }
    // Whether any download still runs or waits.
    bool isDownloading() const { return batch.isDownloading(); }
    QList<DownloadWidget *> runningRows() const;
    const QList<QUrl> &waitingUrls() const { return batch.waitingUrls(); }
    // The files whose download the user cancelled.
    const QStringList &cancelledFiles() const { return batch.cancelledFiles(); }

private:
    DownloadBatch batch;

public:
    // The build's limits unless changed before the first request.
    DownloadLimits &limits = batch.limits;

signals:
    void downloaded(QString path);
    void finished();

protected:
    // Esc is the keyboard's Cancel: it asks before it stops the downloads.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addRow(DownloadTask *task);
    void removeRow(DownloadTask *task);
    // Says on the dialog's last line how a download ended.
    void announce(const QString &text);
    void reportError(const QString &message);

    QVBoxLayout *rowsLayout = nullptr;
    QLabel *announcement = nullptr;
    QHash<DownloadTask *, DownloadWidget *> rows;
};
