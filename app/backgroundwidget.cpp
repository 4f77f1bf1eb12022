#include "backgroundwidget.h"

#include <QMouseEvent>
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

void backgroundWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    grabbedAt = event->globalPos() - window()->frameGeometry().topLeft();
    event->accept();
}

void backgroundWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    window()->move(event->globalPos() - grabbedAt);
    event->accept();
}
