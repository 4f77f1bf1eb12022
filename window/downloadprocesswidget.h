#pragma once

#include <QProgressBar>

// The painted progress bar of one download row. It is a progress bar underneath, so that a
// screen reader reads its value as a percentage, and hears it change.
class DownloadProcessWidget : public QProgressBar
{
    Q_OBJECT

public:
    explicit DownloadProcessWidget(QWidget *parent = nullptr);

    // Width of the green fill inside a bar of the given width; 0 while the total is unknown.
    static int filledWidth(qint64 bytesReceived, qint64 bytesTotal, int width);
    // The bar's value in tenths of a percent, or -1 while the total is unknown.
    static int permille(qint64 bytesReceived, qint64 bytesTotal);

public slots:
    void onDownload(qint64 bytesReceived, qint64 bytesTotal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 received = 0;
    qint64 total = 0;
};
