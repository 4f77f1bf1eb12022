#pragma once

#include <QPixmap>
#include <QWidget>

// The setup window's central widget: paints the current stage's picture over its whole area.
class backgroundWidget : public QWidget
{
    Q_OBJECT

public:
    explicit backgroundWidget(QWidget *parent = nullptr);

    void setPicture(const QString &path);
    // In high contrast the pages stand on the palette's window colour, not on the picture,
    // which keeps only its header.
    void setFollowsPalette(bool follows);
    const QPixmap &currentPicture() const { return picture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    // The window has no frame: dragging its background moves it.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap picture;
    bool followsPalette = false;
    QPoint grabbedAt; // where the window was grabbed, from its top left
};
