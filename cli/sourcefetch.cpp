#include "sourcefetch.h"

#include "common/localpath.h"
#include "common/setuplog.h"
#include "download/downloadbatch.h"
#include "download/downloaddirectory.h"
#include "download/librarydelta.h"
#include "hosts/pluginlayout.h"
#include "install/downloadverifier.h"
#include "install/installdefaults.h"
#include "platform/console.h"
#include "platform/files.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

using namespace pluginlayout;

namespace {

bool isAddress(const QString &source)
{
    // A drive letter can parse as a scheme too: D:/files gives "d", which is neither of the two,
    // so the source is taken as a folder.
    const QString scheme = QUrl(source).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

SourceFetch::SourceFetch(const CommandLine &line, RunConsole &console)
    : source(line.source)
    , proxy(line.proxy)
    , proxyUser(line.proxyUser)
    , console(console)
{
}

QStringList SourceFetch::serverPaths(const QStringList &versions, bool withLibrary)
{
    QStringList paths;
    for (const QString &label : versions)
        paths.append(modulePathOnServer(label));
    if (withLibrary)
        paths.append(archiveName());
    return paths;
}

bool SourceFetch::copyWithSignature(const QString &from, const QString &to)
{
    bool copied = true;
    // QFile::copy refuses an existing target, so the old one is removed first. The removal is
    // tried for the signature as well when the first copy has failed, while the && then skips the
    // second copy: an old signature is not kept for a file that did not arrive.
    for (const auto &pair :
         {qMakePair(from, to), qMakePair(signaturePath(from), signaturePath(to))}) {
        QFile::remove(pair.second);
        copied = copied && QFile::copy(pair.first, pair.second);
    }
    return copied;
}

bool SourceFetch::fetch(const QStringList &versions, bool withLibrary,
                        const std::function<void()> &libraryArrived)
{
    const QStringList paths = serverPaths(versions, withLibrary);
    // An empty source stands for the default server, and whatever is not an http or https address
    // is read as a folder. The folder route does not call libraryArrived.
    if (!source.isEmpty() && !isAddress(source))
        return copyFromFolder(paths);
    return download(paths, libraryArrived);
}

bool SourceFetch::download(const QStringList &paths, const std::function<void()> &libraryArrived)
{
    QString base = source.isEmpty() ? installdefaults::downloadBaseAddress() : source;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    DownloadBatch batch;
    batch.libraryDirectory = libraryDirectory;
    if (!proxy.isEmpty()) {
        const QUrl address(proxy);
        batch.useProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, address.host(), quint16(address.port())));
        setuplog::write(QStringLiteral("downloads through the proxy %1").arg(proxy));
    }
    // The password never goes on a command line, which every user of the machine can read.
    batch.proxyCredentials = [this](const QNetworkProxy &) -> std::optional<ProxyCredentials> {
        if (proxyUser.isEmpty())
            return std::nullopt;
        return ProxyCredentials {proxyUser, qEnvironmentVariable("BRIXELLE_PROXY_PASSWORD")};
    };
    QStringList cached; // taken from an earlier download of this run, verified again
    if (decideBody)
        batch.decideBody = [this, &cached](const QString &name, const QByteArray &signature) {
            const BodyDecision decision = decideBody(name, signature);
            if (decision.kind == BodyDecision::Kind::TakeCached)
                cached.append(name);
            return decision;
        };
    QEventLoop loop;
    QObject::connect(&batch, &DownloadBatch::notNeeded, &loop,
                     [this](DownloadTask *task, BodyDecision::Kind kind) {
                         if (kind == BodyDecision::Kind::AlreadyInstalled)
                             console.say(
                                 QStringLiteral("Already up to date: %1").arg(task->fileName()));
                     });
    QObject::connect(&batch, &DownloadBatch::taskStarted, &loop, [this](DownloadTask *task) {
        if (tellsDownloads)
            console.say(QStringLiteral("Downloading %1").arg(task->url().toDisplayString()));
    });
    QObject::connect(
        &batch, &DownloadBatch::saved, &loop,
        [this, &libraryArrived, &cached](const QString &path) {
            const QString name = QFileInfo(path).fileName();
            console.say(cached.contains(name)
                            ? QStringLiteral("Verified again %1, already downloaded").arg(name)
                            : QStringLiteral("Downloaded and verified %1").arg(name));
            if ((name == archiveName() || name == LibraryDelta::deltaName()) && libraryArrived)
                libraryArrived();
        });
    QObject::connect(&batch, &DownloadBatch::taskFailed, &loop,
                     [this](DownloadTask *, const Phrase &message) {
                         if (!message.isEmpty())
                             console.complain(message.english());
                     });
    QObject::connect(&batch, &DownloadBatch::finished, &loop, &QEventLoop::quit);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &batch, [&batch] {
        if (platform::stopRequested())
            batch.cancelAll();
    });
    stopWatch.start(100);
    for (const QString &serverPath : paths)
        batch.request(QUrl(base + serverPath));
    if (batch.isDownloading())
        loop.exec();
    cancelled = batch.cancelledFiles();
    return !platform::stopRequested();
}

bool SourceFetch::copyFromFolder(const QStringList &paths)
{
    const QDir folder(localPath(source.trimmed()));
    for (const QString &serverPath : paths) {
        const QString name = QFileInfo(serverPath).fileName();
        const QString to = downloadedFilePath(name);
        if (to.isEmpty()) {
            console.complain(QStringLiteral("There is no safe place to save %1.").arg(name));
            continue;
        }
        const QString from = folder.filePath(serverPath);
        platform::File checked;
        if (copyWithSignature(from, to))
            console.say(QStringLiteral("Taken %1 from %2, %3")
                            .arg(name, QDir::toNativeSeparators(folder.absolutePath()),
                                 checkDownload(to, name, checked) == DownloadCheck::Authentic
                                     ? QStringLiteral("signature verified")
                                     : QStringLiteral("signature refused")));
        else
            console.complain(QStringLiteral("%1 or its signature is not in %2")
                                 .arg(serverPath, QDir::toNativeSeparators(folder.absolutePath())));
    }
    return !platform::stopRequested();
}
