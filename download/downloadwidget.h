#pragma once

#include <QByteArray>
#include <QWidget>

class DownloadProcessWidget;
class QLabel;
class QNetworkReply;
class QPushButton;

// One running download: the file's name, its bar, the percentage and Cancel. The row fetches the
// file and then the file's detached signature; Cancel stops whichever is running.
class DownloadWidget : public QWidget
{
    Q_OBJECT

public:
    DownloadWidget(QNetworkReply *reply, QWidget *parent);

    // The percentage text for a progress report; empty while the total is unknown.
    static QString percentageText(qint64 bytesReceived, qint64 bytesTotal);

    QNetworkReply *reply;
    QNetworkReply *signatureReply = nullptr;
    QByteArray body; // the file, kept until its signature has arrived

    QString fileName() const;
    QLabel *percentageLabel() const { return percentage; }
    QPushButton *cancelButton() const { return cancel; }
    DownloadProcessWidget *bar() const { return progress; }

public slots:
    void updateInfo(qint64 bytesReceived, qint64 bytesTotal);

private:
    void abortRunning();

    QLabel *name = nullptr;
    QLabel *percentage = nullptr;
    DownloadProcessWidget *progress = nullptr;
    QPushButton *cancel = nullptr;
};
