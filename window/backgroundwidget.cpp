#include "backgroundwidget.h"

#include "stagepicture.h"
#include "windowgeometry.h"

#include <QMouseEvent>
#include <QPainter>

backgroundWidget::backgroundWidget(QWidget *parent)
    : QWidget(parent)
{
}

void backgroundWidget::setPicture(const QString &path)
{
    picture = stagepicture::picture(path);
    update();
}

void backgroundWidget::setFollowsPalette(bool follows)
{
    followsPalette = follows;
    update();
}

void backgroundWidget::paintEvent(QPaintEvent *)
{
    if (picture.isNull())
        return;
    QPainter painter(this);
    using namespace windowgeometry;
    const int cut = kHeight - height();
    if (followsPalette) {
        const int header = kPageBandTop - qMax(0, cut);
        const qreal scale = qreal(picture.height()) / kHeight;
        painter.drawPixmap(QRectF(0, 0, width(), header), picture,
                           QRectF(0, 0, picture.width(), header * scale));
        painter.fillRect(QRect(0, header, width(), height() - header),
                         palette().color(QPalette::Window));
        return;
    }
    if (cut <= 0) {
        painter.drawPixmap(QRectF(0, 0, width(), height()), picture, QRectF());
        return;
    }
    // A window shorter than the picture leaves out the strip just above the pages: the header
    // keeps the picture's top, the pages stand on the picture's lower part as they always do.
    const qreal scale = qreal(picture.height()) / kHeight; // pixmap pixels per logical pixel
    const int header = kPageBandTop - cut;
    painter.drawPixmap(QRectF(0, 0, width(), header), picture,
                       QRectF(0, 0, picture.width(), header * scale));
    painter.drawPixmap(
        QRectF(0, header, width(), height() - header), picture,
        QRectF(0, kPageBandTop * scale, picture.width(), picture.height() - kPageBandTop * scale));
    // Above the seam, below the caption, the header blends into the pages' picture over a few
    // lines, so that no seam shows and the pages stand on their own picture.
    constexpr int kFadeLines = 24;
    const int fade = qBound(0, header - kCaptionBottom, kFadeLines);
    for (int line = 1; line <= fade; ++line) {
        const int y = header - line;
        painter.setOpacity(1.0 - qreal(line) / (fade + 1));
        painter.drawPixmap(QRectF(0, y, width(), 1), picture,
                           QRectF(0, (y + cut) * scale, picture.width(), scale));
    }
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
