/*
 * Paints a download's progress as a grey outline with a green fill. Each report stores the two
 * byte counts and asks for a repaint, which works the fill out afresh from the latest ones.
 */
#include "downloadprocesswidget.h"

#include <QPainter>

#include <algorithm>

DownloadProcessWidget::DownloadProcessWidget(QWidget *parent)
    : QWidget(parent)
{
}

int DownloadProcessWidget::filledWidth(qint64 bytesReceived, qint64 bytesTotal, int width)
{
    // Without a positive total there is no fraction to show (a server that sends no length).
    if (bytesTotal <= 0)
        return 0;
    const int inner = std::max(width - 3, 0);
    const double ratio = std::clamp(double(bytesReceived) / double(bytesTotal), 0.0, 1.0);
    // Cutting off the unfilled part's fraction rounds the fill up: at width 103, 1 byte of 1000
    // leaves 99.9 of 100 unfilled, cut to 99, so one pixel shows.
    return inner - static_cast<int>((1.0 - ratio) * inner);
}

void DownloadProcessWidget::onDownload(qint64 bytesReceived, qint64 bytesTotal)
{
    received = bytesReceived;
    total = bytesTotal;
    update(rect());
}

void DownloadProcessWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect outline(0, 0, width() - 1, height() - 1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(Qt::lightGray));
    painter.drawRect(outline);

    const int fill = filledWidth(received, total, width());
    if (fill <= 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(Qt::darkGreen));
    painter.drawRect(QRect(1, 1, fill, height() - 3));
}
