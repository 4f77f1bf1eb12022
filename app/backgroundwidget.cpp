#include "backgroundwidget.h"

#include <QPainter>

backgroundWidget::backgroundWidget(QWidget *parent)
    : QWidget(parent)
{
}

void backgroundWidget::setPicture(const QString &path)
{
    picture = QPixmap(path);
    update();
}

void backgroundWidget::paintEvent(QPaintEvent *)
{
    if (picture.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QRectF(0, 0, width(), height()), picture, QRectF());
}
