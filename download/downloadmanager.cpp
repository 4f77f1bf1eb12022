#include "downloadmanager.h"

#include "downloadwidget.h"

#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Only asked of the system's proxy configuration; nothing is ever sent there.
const char kProxyReferenceAddress[] = "http://www.example.com/";
} // namespace

DownloadManager::DownloadManager(QWidget *parent, int logicalProcessors)
    : QDialog(parent)
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Download"));
    rowsLayout = new QVBoxLayout(this);
    rowsLayout->setSpacing(0);
    maxParallel = std::max(1, std::min(logicalProcessors, 10));
    rowsLayout->addSpacerItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
    limits.maxBytes = BRIXELLE_MAX_DOWNLOAD_BYTES;
    limits.stallMs = BRIXELLE_DOWNLOAD_STALL_SECONDS * 1000;

    connect(&network, &QNetworkAccessManager::finished, this, &DownloadManager::downloadFinished);

    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
            QUrl(QString::fromLatin1(kProxyReferenceAddress)), QNetworkProxyQuery::UrlRequest));
    if (!proxies.isEmpty())
        network.setProxy(proxies.first());

    setMinimumWidth(600);
}

QList<DownloadWidget *> DownloadManager::runningRows() const
{
    QList<DownloadWidget *> widgets;
    for (const Row &row : rows)
        widgets.append(row.widget);
    return widgets;
}

void DownloadManager::requestDownload(const QUrl &url)
{
    const bool known = pendingUrls.contains(url)
        || std::any_of(rows.cbegin(), rows.cend(),
                       [&url](const Row &row) { return row.task->url() == url; });
    if (known)
        return;
    if (rows.size() < maxParallel)
        start(url);
    else
        pendingUrls.append(url);
}

void DownloadManager::start(const QUrl &url)
{
    auto *task = new DownloadTask(network, url, limits, this);
    auto *widget = new DownloadWidget(task->fileName(), this);
    connect(task, &DownloadTask::progress, widget, &DownloadWidget::updateInfo);
    connect(widget, &DownloadWidget::cancelRequested, task, &DownloadTask::cancel);
    connect(task, &DownloadTask::saved, this, [this, task](const QString &path) {
        emit downloaded(path);
        rowEnded(task);
    });
    connect(task, &DownloadTask::failed, this, [this, task](const QString &message) {
        if (message.isEmpty())
            cancelled.append(task->fileName());
        else
            reportError(message);
        rowEnded(task);
    });
    rows.append({task, widget});
    rowsLayout->insertWidget(0, widget, 0);
    task->start();
}

void DownloadManager::downloadFinished(QNetworkReply *reply)
{
    for (const Row &row : qAsConst(rows)) {
        if (row.task->owns(reply))
            return row.task->handleFinished(reply);
    }
    reply->deleteLater();
}

void DownloadManager::rowEnded(DownloadTask *task)
{
    const auto row =
        std::find_if(rows.begin(), rows.end(), [task](const Row &r) { return r.task == task; });
    if (row == rows.end())
        return;
    rowsLayout->removeWidget(row->widget);
    row->widget->hide();
    row->widget->deleteLater();
    task->deleteLater();
    rows.erase(row);

    while (rows.size() < maxParallel && !pendingUrls.isEmpty())
        start(pendingUrls.takeFirst());
    adjustSize();
    if (rows.isEmpty()) {
        emit finished();
        close();
    }
}

void DownloadManager::reportError(const QString &message)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Download"), message, QMessageBox::Ok,
                    this);
    box.exec();
}
