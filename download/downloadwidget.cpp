#include "downloadwidget.h"

#include "downloadprocesswidget.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QPushButton>
#include <QVBoxLayout>

DownloadWidget::DownloadWidget(QNetworkReply *reply, QWidget *parent)
    : QWidget(parent)
    , reply(reply)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setSizeConstraint(QLayout::SetMinimumSize);

    name = new QLabel(QFileInfo(reply->url().path()).fileName(), this);
    rows->addWidget(name);

    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(5);
    progress = new DownloadProcessWidget(this);
    progress->setFixedHeight(8);
    line->addWidget(progress);
    percentage = new QLabel(this);
    percentage->setFixedWidth(40);
    line->addWidget(percentage);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setFixedWidth(80);
    line->addWidget(cancel);
    rows->addLayout(line, 0);

    connect(reply, &QNetworkReply::downloadProgress, progress, &DownloadProcessWidget::onDownload);
    connect(reply, &QNetworkReply::downloadProgress, this, &DownloadWidget::updateInfo);
    connect(cancel, &QPushButton::clicked, this, &DownloadWidget::abortRunning);
}

QString DownloadWidget::fileName() const
{
    return name->text();
}

QString DownloadWidget::percentageText(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal <= 0)
        return QString();
    return QStringLiteral("%1").arg(double(bytesReceived) / double(bytesTotal) * 100, 0, 'f', 2);
}

void DownloadWidget::updateInfo(qint64 bytesReceived, qint64 bytesTotal)
{
    percentage->setText(percentageText(bytesReceived, bytesTotal));
}

void DownloadWidget::abortRunning()
{
    if (signatureReply)
        signatureReply->abort();
    else
        reply->abort();
}
