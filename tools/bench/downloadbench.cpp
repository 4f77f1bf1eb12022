// Downloads the URLs given with the setup's download dialog, as the install page does, and
// prints the wall time from the first request to finished(), the peak resident memory in MB and
// the largest gap of the event loop in milliseconds.
#include "platform/processes.h"
#include "tools/common/loopwatch.h"
#include "window/downloadmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    DownloadManager dialog(nullptr);
    QElapsedTimer timer;
    LoopWatch watch;
    int saved = 0;
    QObject::connect(&dialog, &DownloadManager::downloaded, [&saved] { ++saved; });
    QObject::connect(&dialog, &DownloadManager::finished, [&] {
        std::printf("%.3f %llu %lld\n", timer.elapsed() / 1000.0,
                    platform::peakResidentBytes() >> 20, watch.largestGapMs());
        QCoreApplication::exit(saved == QCoreApplication::arguments().size() - 1 ? 0 : 1);
    });
    timer.start();
    for (const QString &url : QCoreApplication::arguments().mid(1))
        dialog.requestDownload(QUrl(url));
    dialog.show();
    return application.exec();
}
