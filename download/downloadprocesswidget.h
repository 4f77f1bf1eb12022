#pragma once

#include <QWidget>

// The painted progress bar of one download row.
class DownloadProcessWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DownloadProcessWidget(QWidget *parent = nullptr);

    // Width of the green fill inside a bar of the given width; 0 while the total is unknown.
    static int filledWidth(qint64 bytesReceived, qint64 bytesTotal, int width);

public slots:
    void onDownload(qint64 bytesReceived, qint64 bytesTotal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 received = 0;
    qint64 total = 0;
};
