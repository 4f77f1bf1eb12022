#include "downloadwidget.h"

#include "downloadprocesswidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DownloadWidget::DownloadWidget(const QString &fileName, QWidget *parent)
    : QWidget(parent)
{
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    rows->setSizeConstraint(QLayout::SetMinimumSize);

    name = new QLabel(fileName, this);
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
    progress->setAccessibleName(fileName);
    cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel the download of %1").arg(fileName));
    cancel->setFixedWidth(80);
    line->addWidget(cancel);
    rows->addLayout(line, 0);

    connect(cancel, &QPushButton::clicked, this, &DownloadWidget::cancelRequested);
}

QString DownloadWidget::fileName() const
{
    return name->text();
}

QString DownloadWidget::percentageText(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal <= 0)
        return QString();
    // In the window's language: 12.50 in English, 12,50 in German.
    return QStringLiteral("%L1").arg(double(bytesReceived) / double(bytesTotal) * 100, 0, 'f', 2);
}

void DownloadWidget::updateInfo(qint64 bytesReceived, qint64 bytesTotal)
{
    percentage->setText(percentageText(bytesReceived, bytesTotal));
    progress->onDownload(bytesReceived, bytesTotal);
}
