#include "downloadprocesswidget.h"

#include <QPainter>

#include <algorithm>

DownloadProcessWidget::DownloadProcessWidget(QWidget *parent)
    : QProgressBar(parent)
{
    setRange(0, 1000);
    setValue(0);
    setTextVisible(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

int DownloadProcessWidget::permille(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal <= 0)
        return -1;
    return static_cast<int>(std::clamp(bytesReceived, qint64(0), bytesTotal) * 1000 / bytesTotal);
}

int DownloadProcessWidget::filledWidth(qint64 bytesReceived, qint64 bytesTotal, int width)
{
    // Without a positive total there is no fraction to show (a server that sends no length).
    if (bytesTotal <= 0)
        return 0;
    const int inner = std::max(width - 3, 0);
    const double ratio = std::clamp(double(bytesReceived) / double(bytesTotal), 0.0, 1.0);
    return inner - static_cast<int>((1.0 - ratio) * inner);
}

void DownloadProcessWidget::onDownload(qint64 bytesReceived, qint64 bytesTotal)
{
    received = bytesReceived;
    total = bytesTotal;
    // Without a total the bar shows nothing rather than Qt's busy bar, and says no value.
    const int value = permille(bytesReceived, bytesTotal);
    if (value < 0)
        reset();
    else
        setValue(value);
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
