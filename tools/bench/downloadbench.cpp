// Downloads the URLs given with the setup's download dialog, as the install page does, and
// prints the wall time from the first request to finished() and the peak resident memory.
#include "download/downloadmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    DownloadManager dialog(nullptr);
    QElapsedTimer timer;
    QObject::connect(&dialog, &DownloadManager::finished, [&timer] {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("%.3f %ld\n", timer.elapsed() / 1000.0, usage.ru_maxrss);
        QCoreApplication::quit();
    });
    timer.start();
    for (const QString &url : QCoreApplication::arguments().mid(1))
        dialog.requestDownload(QUrl(url));
    dialog.show();
    return application.exec();
}
