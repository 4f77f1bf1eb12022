#include "downloadmanager.h"

#include "downloaddirectory.h"
#include "downloadwidget.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QNetworkReply>
#include <QNetworkRequest>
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

    connect(&network, &QNetworkAccessManager::finished, this, &DownloadManager::downloadFinished);

    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(
            QUrl(QString::fromLatin1(kProxyReferenceAddress)), QNetworkProxyQuery::UrlRequest));
    if (!proxies.isEmpty())
        network.setProxy(proxies.first());

    setMinimumWidth(600);
}

void DownloadManager::requestDownload(const QUrl &url)
{
    if (activeRows.size() < maxParallel)
        start(url);
    else if (!pendingUrls.contains(url))
        pendingUrls.append(url);
}

void DownloadManager::start(const QUrl &url)
{
    // A file left by an earlier run must never pass for this run's download.
    const QString target = downloadedFilePath(QFileInfo(url.path()).fileName());
    if (!target.isEmpty()) {
        QFile::remove(target);
        QFile::remove(signaturePath(target));
    }
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    if (!reply)
        return;
    auto *row = new DownloadWidget(reply, this);
    activeRows.append(row);
    rowsLayout->insertWidget(0, row, 0);
}

DownloadWidget *DownloadManager::rowOf(QNetworkReply *reply) const
{
    for (DownloadWidget *row : activeRows) {
        if (row->reply == reply || row->signatureReply == reply)
            return row;
    }
    return nullptr;
}

bool DownloadManager::handleEnd(DownloadWidget *row, QNetworkReply *reply)
{
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::OperationCanceledError)
        return true;
    if (error != QNetworkReply::NoError) {
        reportError(reply);
        return true;
    }
    if (reply == row->reply) {
        row->body = reply->readAll();
        QUrl signatureUrl = reply->url();
        signatureUrl.setPath(signatureUrl.path() + QStringLiteral(".minisig"));
        if (QNetworkReply *signature = network.get(QNetworkRequest(signatureUrl))) {
            row->signatureReply = signature;
            return false;
        }
        return true;
    }
    save(row);
    return true;
}

void DownloadManager::save(DownloadWidget *row)
{
    const QString path = downloadedFilePath(row->fileName());
    if (path.isEmpty())
        return;
    QFile signature(signaturePath(path));
    if (!signature.open(QIODevice::WriteOnly))
        return;
    signature.write(row->signatureReply->readAll());
    signature.close();

    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(row->body);
    file.close();
    row->body.clear();
    emit downloaded(path);
}

void DownloadManager::reportError(QNetworkReply *reply)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Download"), reply->errorString(),
                    QMessageBox::Ok, this);
    box.exec();
}

void DownloadManager::downloadFinished(QNetworkReply *reply)
{
    if (reply) {
        DownloadWidget *row = rowOf(reply);
        if (!row) {
            reply->deleteLater();
        } else if (handleEnd(row, reply)) {
            activeRows.removeOne(row);
            rowsLayout->removeWidget(row);
            row->hide();
            row->deleteLater();
            row->reply->deleteLater();
            if (row->signatureReply)
                row->signatureReply->deleteLater();
        } else {
            return; // its signature is on the way
        }
    }
    while (activeRows.size() < maxParallel && !pendingUrls.isEmpty())
        start(pendingUrls.takeFirst());
    adjustSize();
    if (activeRows.isEmpty()) {
        emit finished();
        close();
    }
}
