// A setup's downloads alone, as a process of its own: fetches each file under the base address
// with its signature into this run's download folder, then checks each file's SHA-256.
// Usage: download_run BASE NAME=SHA256... ; exits 0 when every file arrived whole and authentic,
// and says its peak memory last ("peak BYTES").
// Or: download_run --hold-lock FILE ; holds the lock file as a running setup's until killed.
// Or: download_run --dialog BASE NAME=SHA256... ; the same through the window's download dialog,
// which tells each failure in a box: the box's text is written out, and the box closed.
#include "download/downloadtask.h"
#include "download/proxyroutes.h"
#include "platform/filelock.h"
#include "platform/processes.h"
#include "window/downloadmanager.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <vector>

namespace {

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

int throughTheDialog(QApplication &application, const QString &base, const QStringList &files)
{
    QTextStream out(stdout);
    DownloadManager dialog(nullptr, 2);
    bool whole = true;
    int saved = 0;
    QHash<QString, QByteArray> expected;
    for (const QString &file : files)
        expected.insert(file.section(QLatin1Char('='), 0, 0),
                        file.section(QLatin1Char('='), 1).toLatin1());
    QObject::connect(&dialog, &DownloadManager::downloaded, [&](const QString &path) {
        const bool right = sha256Of(path) == expected.value(QFileInfo(path).fileName());
        whole = whole && right;
        ++saved;
        out << "saved " << path << (right ? "" : " (wrong bytes)") << '\n';
    });
    bool ended = false;
    QObject::connect(&dialog, &DownloadManager::finished, [&] { ended = true; });
    // Every box is read and closed before the run ends: one may come while another is open.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            out << "box: " << box->text() << '\n';
            out.flush();
            box->accept();
        } else if (ended) {
            application.quit();
        }
    });
    boxes.start(20);
    for (auto file = expected.cbegin(); file != expected.cend(); ++file)
        dialog.requestDownload(QUrl(base + file.key()));
    application.exec();
    out.flush();
    return whole && saved == expected.size() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], "--dialog") == 0) {
        QApplication application(argc, argv);
        const QStringList arguments = application.arguments().mid(2);
        return throughTheDialog(application, arguments.first(), arguments.mid(1));
    }
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2)
        return 2;
    if (arguments.first() == QLatin1String("--hold-lock")) {
        const platform::FileLock lock =
            platform::FileLock::tryHold(QDir::toNativeSeparators(arguments.at(1)).toStdU16String());
        if (!lock.held())
            return 1;
        QTextStream(stdout) << "held" << Qt::endl;
        return application.exec();
    }
    QNetworkAccessManager network;
    const ProxyRoutes directly; // no proxy
    std::vector<std::unique_ptr<DownloadTask>> tasks;
    QHash<QString, QByteArray> expected;
    DownloadLimits limits;
    limits.maxBytes = 1LL << 30;
    limits.stallMs = 30000;
    int running = 0;
    bool whole = true;
    QTextStream out(stdout);
    for (const QString &argument : arguments.mid(1)) {
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        expected.insert(name, argument.section(QLatin1Char('='), 1).toLatin1());
        tasks.push_back(std::make_unique<DownloadTask>(&network, directly,
                                                       QUrl(arguments.first() + name), limits));
        DownloadTask *task = tasks.back().get();
        QObject::connect(task, &DownloadTask::saved, [&, name](const QString &path) {
            const QByteArray sum = sha256Of(path);
            whole = whole && sum == expected.value(name);
            out << "saved " << path << (sum == expected.value(name) ? "" : " (wrong bytes)")
                << '\n';
            if (--running == 0)
                application.quit();
        });
        QObject::connect(task, &DownloadTask::failed, [&, name](const Phrase &message) {
            whole = false;
            out << "failed " << name << ": " << message.english() << '\n';
            if (--running == 0)
                application.quit();
        });
    }
    QObject::connect(&network, &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
        for (const auto &task : tasks) {
            if (task->owns(reply))
                return task->handleFinished(reply);
        }
        reply->deleteLater();
    });
    for (const auto &task : tasks) {
        ++running;
        task->start();
    }
    application.exec();
    out << "peak " << platform::peakResidentBytes() << '\n';
    out.flush();
    return whole ? 0 : 1;
}
