#include "downloadmanager.h"

#include "downloadwidget.h"
#include "proxylogindialog.h"
#include "window/pagelayout.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

DownloadManager::DownloadManager(QWidget *parent, int processors)
    : QDialog(parent)
    , batch(processors)
{
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowStaysOnTopHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Download"));
    rowsLayout = new QVBoxLayout(this);
    rowsLayout->setSpacing(0);
    rowsLayout->addSpacerItem(
        new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));

    batch.proxyCredentials = [this](const QNetworkProxy &proxy) {
        return ProxyLoginDialog::askOnce(proxy, this);
    };
    connect(&batch, &DownloadBatch::taskStarted, this, &DownloadManager::addRow);
    announcement = new QLabel(this);
    announcement->setObjectName(QStringLiteral("ANNOUNCEMENT"));
    rowsLayout->addWidget(announcement);

    connect(&batch, &DownloadBatch::saved, this, [this](const QString &path) {
        announce(tr("%1 has been downloaded.").arg(QFileInfo(path).fileName()));
        emit downloaded(path);
    });
    connect(&batch, &DownloadBatch::taskFailed, this,
            [this](DownloadTask *task, const Phrase &message) {
                if (message.isEmpty()) {
                    announce(tr("The download of %1 was cancelled.").arg(task->fileName()));
                    return;
                }
                announce(tr("The download of %1 failed.").arg(task->fileName()));
                reportError(message.shown());
            });
    connect(&batch, &DownloadBatch::notNeeded, this, [this](DownloadTask *task) {
        announce(tr("%1 is already up to date.").arg(task->fileName()));
    });
    connect(&batch, &DownloadBatch::taskEnded, this, &DownloadManager::removeRow);
    connect(&batch, &DownloadBatch::finished, this, [this] {
        emit finished();
        close();
    });

    setMinimumWidth(600);
}

QList<DownloadWidget *> DownloadManager::runningRows() const
{
    QList<DownloadWidget *> widgets;
    for (DownloadTask *task : batch.runningTasks())
        widgets.append(rows.value(task));
    return widgets;
}

void DownloadManager::addRow(DownloadTask *task)
{
    auto *widget = new DownloadWidget(task->fileName(), this);
    connect(task, &DownloadTask::progress, widget, &DownloadWidget::updateInfo);
    connect(widget, &DownloadWidget::cancelRequested, task, &DownloadTask::cancel);
    rows.insert(task, widget);
    // The newest row comes on top, and Tab goes through the rows from the top.
    rowsLayout->insertWidget(0, widget, 0);
    pagelayout::chainTabsInReadingOrder(this);
    // A keyboard user starts on a row's Cancel; the focus stays where it is once it is anywhere.
    // Shown now, not later with the layout: a hidden button would lose the focus when the
    // dialog is activated first.
    widget->show();
    if (!focusWidget())
        widget->cancelButton()->setFocus(Qt::OtherFocusReason);
}

void DownloadManager::removeRow(DownloadTask *task)
{
    DownloadWidget *widget = rows.take(task);
    if (!widget)
        return;
    rowsLayout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
    adjustSize();
}

void DownloadManager::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape || !batch.isDownloading())
        return QDialog::keyPressEvent(event);
    QMessageBox box(QMessageBox::Question, tr("Download"), tr("Cancel the downloads?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() == QMessageBox::Yes)
        batch.cancelAll();
}

void DownloadManager::announce(const QString &text)
{
    // A row that ends leaves the dialog; this line says how, and a screen reader hears the
    // change of the label's name.
    announcement->setText(text);
}

void DownloadManager::reportError(const QString &message)
{
    QMessageBox box(QMessageBox::Information, tr("Download"), message, QMessageBox::Ok, this);
    box.exec();
}
