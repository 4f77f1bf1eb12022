#include "dialogwatch.h"

#include "window/downloadmanager.h"
#include "window/downloadwidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

void DialogWatch::arm()
{
    QTimer::singleShot(0, [this] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<DownloadManager *>(top);
            if (!dialog || !dialog->isVisible())
                continue;
            for (DownloadWidget *r : dialog->runningRows())
                requests.append(r->fileName());
            for (const QUrl &url : dialog->waitingUrls())
                requests.append(QFileInfo(url.path()).fileName());
            if (closeWhenIdle && dialog->runningRows().isEmpty() && dialog->waitingUrls().isEmpty())
                dialog->reject();
        }
    });
}
