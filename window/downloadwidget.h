#pragma once

#include <QWidget>

class DownloadProcessWidget;
class QLabel;
class QPushButton;

// One running download as the user sees it: the file's name, its bar, the percentage and Cancel.
// It only shows what its download reports; the download itself is the manager's.
class DownloadWidget : public QWidget
{
    Q_OBJECT

public:
    DownloadWidget(const QString &fileName, QWidget *parent);

    // The percentage text for a progress report; empty while the total is unknown.
    static QString percentageText(qint64 bytesReceived, qint64 bytesTotal);

    QString fileName() const;
    QLabel *percentageLabel() const { return percentage; }
    QPushButton *cancelButton() const { return cancel; }
    DownloadProcessWidget *bar() const { return progress; }

signals:
    void cancelRequested();

public slots:
    void updateInfo(qint64 bytesReceived, qint64 bytesTotal);

private:
    QLabel *name = nullptr;
    QLabel *percentage = nullptr;
    DownloadProcessWidget *progress = nullptr;
    QPushButton *cancel = nullptr;
};
