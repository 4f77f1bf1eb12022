#include "downloadtask.h"

#include "common/setuplog.h"
#include "common/threadstart.h"
#include "downloaddirectory.h"
#include "partialdownload.h"
#include "redirectstep.h"
#include "transferproblem.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

namespace {
// A minisign signature file is a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxSignatureBytes = 16384;
// What Qt may hold of a body before the task has written it: the memory bound of a download.
constexpr qint64 kReadBufferBytes = 4 << 20;
// Less than this in a whole stall period counts as a stall: a drip of a byte a second never
// ends otherwise.
constexpr qint64 kMinBytesPerPeriod = 1024;

QString partPath(const QString &target)
{
    return target + QStringLiteral(".part");
}

QNetworkRequest requestFor(const QUrl &url)
{
    QNetworkRequest request(url);
    // Followed here, one reply per answer (see RedirectStep).
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Asked for, because Qt otherwise asks for gzip itself and inflates without any bound; and
    // the signature covers the bytes as the server holds them.
    request.setRawHeader("Accept-Encoding", "identity");
    return request;
}

} // namespace

DownloadTask::DownloadTask(QNetworkAccessManager *network, const ProxyRoutes &routes,
                           const QUrl &url, const DownloadLimits &limits, QObject *parent)
    : QObject(parent)
    , network(network)
    , routes(routes)
    , address(url)
    , name(QFileInfo(url.path()).fileName())
    , limits(limits)
    , part([this] {
        // On the writer's thread: the reply is read again on this one.
        QMetaObject::invokeMethod(
            this, [this] { readBody(); }, Qt::QueuedConnection);
    })
    , retriesLeft(limits.retries)
{
    stallTimer.setInterval(limits.stallMs);
    connect(&stallTimer, &QTimer::timeout, this, [this] {
        if (bytesThisPeriod < kMinBytesPerPeriod)
            stalled();
        bytesThisPeriod = 0;
    });
}

DownloadTask::~DownloadTask()
{
    for (QNetworkReply *reply : {signatureReply.data(), bodyReply.data()}) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
            reply->deleteLater();
        }
    }
    // A body cut short by the window going is kept for the next run, as after a kill, where
    // that run can resume it.
    part.close();
    if (partial && !partial->resumable())
        partial->discard();
    if (!partial && !target.isEmpty())
        QFile::remove(partPath(target));
}

bool DownloadTask::owns(const QNetworkReply *reply) const
{
    return reply && (reply == signatureReply || reply == bodyReply);
}

void DownloadTask::start()
{
    running = true;
    sinceStart.start();
    target = downloadedFilePath(name);
    // A file left by an earlier run must never pass for this run's download.
    if (!target.isEmpty() && !name.isEmpty()) {
        QFile::remove(target);
        QFile::remove(signaturePath(target));
        QFile::remove(partPath(target));
        if (!libraryToUpdate.isEmpty()) {
            const QString folder = QFileInfo(target).absolutePath() + QLatin1Char('/');
            for (const QString &left : {LibraryDelta::deltaName(), LibraryDelta::indexName(),
                                        LibraryDelta::indexName() + QStringLiteral(".minisig")})
                QFile::remove(folder + left);
        }
    }
    const QString scheme = address.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // Reported once the dialog runs, as every other failure is.
        QTimer::singleShot(0, this, [this] {
            fail(Phrase::translate("DownloadTask",
                                   "Only http and https addresses can be downloaded: %1")
                     .arg(address.toDisplayString()));
        });
        return;
    }
    if (!network) {
        QTimer::singleShot(0, this, [this] {
            fail(Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
                     .arg(name)
                     .arg(noThreadReason()));
        });
        return;
    }
    if (target.isEmpty() || name.isEmpty()) {
        QTimer::singleShot(0, this, [this] {
            fail(Phrase::translate("DownloadTask", "There is no safe place to save %1.").arg(name));
        });
        return;
    }

    partial = PartialDownload::claim(address);
    requestSignature();
}

QString DownloadTask::bodyPath() const
{
    return partial ? partial->bodyPath() : partPath(target);
}

void DownloadTask::requestSignature()
{
    signatureText.clear();
    redirectSteps = 0;
    sendSignatureRequest(requestFor(signatureAddress()));
    bytesThisPeriod = 0;
    stallTimer.start();
}

void DownloadTask::sendSignatureRequest(const QNetworkRequest &request)
{
    signatureReply = network->get(request);
    // Qt holds no more of it than the largest signature, whatever the server sends.
    signatureReply->setReadBufferSize(kMaxSignatureBytes + 1);
    watchCertificate(signatureReply);
    noteAnswers(signatureReply);
    connect(signatureReply, &QNetworkReply::metaDataChanged, this, [this] {
        if (followRedirect(signatureReply))
            return;
        const QVariant length = signatureReply->header(QNetworkRequest::ContentLengthHeader);
        if (refuseEncoding(*signatureReply, signatureReply->url())) {
            signatureReply->abort();
        } else if (length.isValid() && length.toLongLong() > kMaxSignatureBytes) {
            stopReason =
                Phrase::translate("DownloadTask", "The signature of %1 is too large.").arg(name);
            signatureReply->abort();
        }
    });
    // Counted as it comes off the network, not as Qt hands it over.
    connect(signatureReply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes) {
        if (bytes > kMaxSignatureBytes && stopReason.isEmpty()) {
            stopReason =
                Phrase::translate("DownloadTask", "The signature of %1 is too large.").arg(name);
            signatureReply->abort();
        }
    });
    connect(signatureReply, &QNetworkReply::readyRead, this, [this] {
        const qint64 before = signatureText.size();
        signatureText += signatureReply->read(kMaxSignatureBytes + 1 - signatureText.size());
        bytesThisPeriod += signatureText.size() - before;
        if (signatureText.size() > kMaxSignatureBytes) {
            stopReason =
                Phrase::translate("DownloadTask", "The signature of %1 is too large.").arg(name);
            signatureReply->abort();
        }
    });
}

bool DownloadTask::followRedirect(QPointer<QNetworkReply> &reply)
{
    QNetworkReply *answered = reply;
    if (!answered || !RedirectStep::isRedirect(*answered))
        return false;
    const bool forSignature = &reply == &signatureReply;
    const RedirectStep step = RedirectStep::from(*answered, redirectSteps,
                                                 forSignature ? signatureAddress() : address, name);
    // The same request (a Range and all) goes on to the next address.
    QNetworkRequest next = answered->request();
    // Nothing more of the redirect's answer is read, and its connection is not used again.
    answered->disconnect(this);
    reply = nullptr;
    answered->abort();
    if (!step.refusal().isEmpty()) {
        fail(step.refusal());
        return true;
    }
    ++redirectSteps;
    next.setUrl(step.target());
    if (forSignature)
        sendSignatureRequest(next);
    else
        sendBodyRequest(next);
    return true;
}

void DownloadTask::cancel()
{
    cancelled = true;
    if (delta) {
        delta->cancel();
        delta->deleteLater();
        delta = nullptr;
        QTimer::singleShot(0, this, [this] { finishWith(false, Phrase()); });
    }
    for (QNetworkReply *reply : {signatureReply.data(), bodyReply.data()}) {
        if (reply)
            reply->abort();
    }
}

void DownloadTask::handleFinished(QNetworkReply *reply)
{
    if (!running) {
        // Aborted after the task had already ended.
        if (reply == signatureReply)
            signatureReply = nullptr;
        if (reply == bodyReply)
            bodyReply = nullptr;
        reply->deleteLater();
        return;
    }
    if (reply == signatureReply) {
        signatureArrived();
    } else if (reply == bodyReply) {
        bodyEnded();
    }
}

void DownloadTask::signatureArrived()
{
    QNetworkReply *reply = signatureReply;
    signatureReply = nullptr;
    reply->deleteLater();
    if (stoppedHere())
        return;
    // A connection cut while the signature comes is tried again, as one cut in the body is.
    if (retryAfter(reply->error()))
        return requestSignature();
    if (reply->error() != QNetworkReply::NoError)
        return fail(transferproblem::describe(*reply, name, certificateFault, routes));
    signatureText += reply->readAll();
    check = std::make_unique<verify::StreamingCheck>(signatureText.toStdString(),
                                                     BRIXELLE_TRUSTED_KEY, name.toStdString());
    if (check->early() != verify::Verdict::Authentic)
        return failUntrusted(check->early());
    if (!libraryToUpdate.isEmpty())
        return tryLibraryDelta();
    startBody();
}

void DownloadTask::tryLibraryDelta()
{
    delta = new LibraryDelta(network, address, signatureText, libraryToUpdate,
                             QFileInfo(target).absolutePath(), this);
    connect(delta, &LibraryDelta::progress, this, [this](qint64 got, qint64 all) {
        bytesThisPeriod += got - received;
        received = got;
        emit progress(got, all);
    });
    connect(delta, &LibraryDelta::finished, this,
            [this](LibraryDelta::Outcome outcome, const QString &why) {
                delta->deleteLater();
                delta = nullptr;
                if (cancelled)
                    return finishWith(false, Phrase());
                switch (outcome) {
                case LibraryDelta::Outcome::Fetched:
                    return finishWith(true, why);
                case LibraryDelta::Outcome::Refused:
                    return fail(Phrase::translate("DownloadTask",
                                                  "The library's update is refused, and the "
                                                  "library stays as it is: %1")
                                    .arg(why));
                case LibraryDelta::Outcome::WholeArchive:
                    received = 0;
                    return startBody();
                }
            });
    delta->start();
}

void DownloadTask::startBody()
{
    const qint64 kept = partial ? partial->keptBytes() : 0;
    if (!part.open(bodyPath(), check.get(), kept))
        return fail(Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                        .arg(name)
                        .arg(part.errorString()));
    received = part.keptBytes(); // none where what was kept is no file of ours
    resumedFromEarlierRun = received > 0;
    if (resumedFromEarlierRun)
        setuplog::write(QStringLiteral("resuming %1 at byte %2, kept from an earlier run")
                            .arg(address.toDisplayString(), setuplog::number(received)));
    requestBody();
}

void DownloadTask::requestBody()
{
    QNetworkRequest request = requestFor(address);
    // A body cut short earlier continues where it stopped, where the server allows it.
    // Only the same file goes on: a server whose file changed sends it whole instead.
    if (received > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(received) + '-');
        if (partial && !partial->validator().isEmpty())
            request.setRawHeader("If-Range", partial->validator());
    }
    redirectSteps = 0;
    sendBodyRequest(request);
    bytesThisPeriod = 0;
    stallTimer.start();
}

void DownloadTask::sendBodyRequest(const QNetworkRequest &request)
{
    bodyReply = network->get(request);
    bodyReply->setReadBufferSize(kReadBufferBytes);
    watchCertificate(bodyReply);
    noteAnswers(bodyReply);
    connect(bodyReply, &QNetworkReply::metaDataChanged, this, &DownloadTask::checkHeaders);
    connect(bodyReply, &QNetworkReply::readyRead, this, [this] { readBody(); });
}

void DownloadTask::checkHeaders()
{
    if (followRedirect(bodyReply))
        return;
    const int status = bodyReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any other 3xx has no body of the file: its length is not the file's.
    if (status >= 300 && status < 400)
        return;
    if (refuseEncoding(*bodyReply, bodyReply->url())) {
        bodyReply->abort();
        return;
    }
    const qint64 length = bodyReply->header(QNetworkRequest::ContentLengthHeader).isValid()
        ? bodyReply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
        : -1;
    if (received > 0) {
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+|\\*)$"));
        const QRegularExpressionMatch match =
            range.match(QString::fromLatin1(bodyReply->rawHeader("Content-Range")));
        const qint64 whole = length >= 0 ? received + length : -1;
        const bool sameLength = !partial || partial->total() < 0 || whole == partial->total();
        if (status == 206 && match.hasMatch() && match.captured(1).toLongLong() == received
            && sameLength) {
            total = whole;
        } else {
            // The server sends the whole body again: start over.
            part.restart();
            received = 0;
            total = length;
        }
    } else {
        total = length;
    }
    if (partial && (status == 200 || status == 206)) {
        // Written before the body's bytes, so that what is kept is always described.
        const QByteArray etag = bodyReply->rawHeader("ETag");
        partial->describe(etag.isEmpty() ? bodyReply->rawHeader("Last-Modified") : etag, total);
    }
    if (total > limits.maxBytes) {
        stopReason =
            Phrase::translate("DownloadTask", "%1 is larger than a download may be.").arg(name);
        bodyReply->abort();
    }
}

void DownloadTask::readBody()
{
    if (!bodyReply)
        return;
    bool roomLacking = false;
    while (stopReason.isEmpty() && bodyReply->bytesAvailable() > 0) {
        if (part.failed()) {
            stopReason = Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                             .arg(name)
                             .arg(part.errorString());
            bodyReply->abort();
            break;
        }
        // Without room, the writer calls this again when it has some.
        char *buffer = part.nextBuffer();
        if (!buffer) {
            roomLacking = true;
            break;
        }
        const qint64 got = bodyReply->read(buffer, BodyWriter::kBufferBytes);
        const qint64 announced = total >= 0 ? total : limits.maxBytes;
        if (got > 0 && received + got > announced) {
            part.write(buffer, 0);
            stopReason = total >= 0
                ? Phrase::translate("DownloadTask", "%1 is longer than the server announced.")
                      .arg(name)
                : Phrase::translate("DownloadTask", "%1 is larger than a download may be.")
                      .arg(name);
            bodyReply->abort();
            break;
        }
        part.write(buffer, static_cast<std::size_t>(qMax<qint64>(got, 0)));
        if (got <= 0)
            break;
        received += got;
        bytesThisPeriod += got;
    }
    if (!bodyReply)
        return; // an abort above ended the task
    emit progress(received, total);
    // An ended reply is handed over once nothing more can be read from it (an error page's
    // bytes cannot), unless the writer's room ran out first.
    if (replyEnded && !roomLacking) {
        replyEnded = false;
        bodyHandedOver();
    }
}

QUrl DownloadTask::signatureAddress() const
{
    QUrl url = address;
    url.setPath(url.path() + QStringLiteral(".minisig"));
    return url;
}

void DownloadTask::watchCertificate(QNetworkReply *reply)
{
    // Qt refuses a certificate that fails its checks; this only keeps the reason in words.
    connect(reply, &QNetworkReply::sslErrors, this, [this, reply](const QList<QSslError> &errors) {
        certificateFault = transferproblem::certificate(errors, reply->url().host());
        transferproblem::rememberCertificate(reply->url(), certificateFault);
    });
}

void DownloadTask::noteAnswers(QNetworkReply *reply)
{
    const auto answered = [this] { serverAnswered = true; };
    connect(reply, &QNetworkReply::metaDataChanged, this, answered);
    connect(reply, &QNetworkReply::encrypted, this, answered);
}

bool DownloadTask::refuseEncoding(const QNetworkReply &reply, const QUrl &asked)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    if (encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0)
        return false;
    stopReason = Phrase::translate("DownloadTask",
                                   "%1 cannot be downloaded: %2 sent it encoded as \"%3\" although "
                                   "only the file as it is signed was asked for.")
                     .arg(name)
                     .arg(asked.toDisplayString())
                     .arg(QString::fromLatin1(encoding.left(40)));
    return true;
}

bool DownloadTask::retryAfter(QNetworkReply::NetworkError error)
{
    const bool retriable = error == QNetworkReply::RemoteHostClosedError
        || error == QNetworkReply::TemporaryNetworkFailureError
        || error == QNetworkReply::NetworkSessionFailedError
        || error == QNetworkReply::UnknownNetworkError;
    if (!retriable || retriesLeft <= 0)
        return false;
    --retriesLeft;
    return true;
}

bool DownloadTask::stoppedHere()
{
    if (cancelled)
        finishWith(false, QString());
    // Qt's own thread may never have started, and then no request went out: the server is
    // blamed only where it answered, or where a thread could have been had.
    else if (timedOut && !serverAnswered && !threadsCanBeHad(1))
        fail(Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
                 .arg(name)
                 .arg(noThreadReason()));
    else if (timedOut)
        fail(Phrase::translate("DownloadTask",
                               "The download of %1 stalled: %2 sent almost nothing for %3 s.")
                 .arg(name)
                 .arg(address.host())
                 .arg(QString::number(limits.stallMs / 1000.0)));
    else if (!stopReason.isEmpty())
        fail(stopReason);
    else
        return false;
    return true;
}

void DownloadTask::stalled()
{
    // An update by entries that stalls gives way to the whole archive, which has its own limits.
    if (delta) {
        delta->disconnect(this);
        delta->cancel();
        delta->deleteLater();
        delta = nullptr;
        setuplog::write(QStringLiteral("the library's update by its entries stalled"));
        received = 0;
        return startBody();
    }
    timedOut = true;
    keepPartial = true;
    for (QNetworkReply *reply : {signatureReply.data(), bodyReply.data()}) {
        if (reply)
            reply->abort();
    }
}

void DownloadTask::bodyEnded()
{
    // What the reply still holds goes to the writer as it makes room, without waiting here.
    replyEnded = true;
    readBody();
}

void DownloadTask::bodyHandedOver()
{
    QNetworkReply *reply = bodyReply;
    bodyReply = nullptr;
    reply->deleteLater();
    if (stoppedHere())
        return;
    if (retryAfter(reply->error()))
        return requestBody();
    // What arrived of a body that the network cut short waits for the next run.
    keepPartial = reply->error() != QNetworkReply::OperationCanceledError;
    if (reply->error() != QNetworkReply::NoError)
        return fail(transferproblem::describe(*reply, name, certificateFault, routes));
    keepPartial = false;
    answeredBy = reply->url();
    if (total >= 0 && received != total)
        return fail(Phrase::translate("DownloadTask", "%1 arrived incomplete.").arg(name));
    // The network's part is over; the writer writes and hashes what it still holds.
    stallTimer.stop();
    part.finish([this](bool written) {
        QMetaObject::invokeMethod(
            this, [this, written] { bodyWritten(written); }, Qt::QueuedConnection);
    });
}

void DownloadTask::bodyWritten(bool written)
{
    part.close();
    if (!running || stoppedHere())
        return;
    if (!written)
        return fail(Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                        .arg(name)
                        .arg(part.errorString()));
    const verify::Verdict verdict = check->finish();
    if (verdict != verify::Verdict::Authentic && resumedFromEarlierRun)
        return startBodyAgain();
    if (verdict != verify::Verdict::Authentic)
        return failUntrusted(verdict);
    QFile signature(signaturePath(target));
    if (!signature.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || signature.write(signatureText) != signatureText.size() || !signature.flush()) {
        signature.remove();
        return fail(Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                        .arg(name)
                        .arg(signature.errorString()));
    }
    signature.close();
    QFile::remove(target);
    QFile body(bodyPath());
    if (!body.rename(target)) {
        signature.remove();
        return fail(Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                        .arg(name)
                        .arg(body.errorString()));
    }
    if (partial)
        partial->discard();
    finishWith(true, target);
}

void DownloadTask::fail(const Phrase &message)
{
    finishWith(false, message);
}

void DownloadTask::failUntrusted(verify::Verdict verdict)
{
    fail(Phrase::translate("DownloadTask", "%1 cannot be trusted: %2.")
             .arg(name)
             .arg(transferproblem::untrusted(verdict)));
}

void DownloadTask::finishWith(bool wasSaved, const Phrase &outcome)
{
    if (!running)
        return;
    running = false;
    stallTimer.stop();
    for (QNetworkReply *reply : {signatureReply.data(), bodyReply.data()}) {
        if (reply) {
            reply->disconnect(this);
            reply->abort();
        }
    }
    // A body kept for the next run is one it can resume; any other goes now.
    if (!wasSaved && !(keepPartial && partial && partial->resumable()))
        discardPart();
    else
        part.close();
    const QString took = QString::number(sinceStart.elapsed() / 1000.0, 'f', 2);
    const QString answered = answeredBy.isValid() && answeredBy != address
        ? QStringLiteral(" (answered by %1)").arg(answeredBy.toDisplayString())
        : QString();
    if (wasSaved)
        setuplog::write(QStringLiteral("downloaded %1%2: %3 bytes, signature verified, %4 s, to %5")
                            .arg(address.toDisplayString(), answered, setuplog::number(received),
                                 took, QDir::toNativeSeparators(outcome.english())));
    else
        setuplog::write(QStringLiteral("download of %1 ended after %2 s: %3")
                            .arg(address.toDisplayString(), took,
                                 cancelled ? QStringLiteral("cancelled") : outcome.english()));
    if (wasSaved)
        emit saved(outcome.english());
    else
        emit failed(cancelled ? Phrase() : outcome);
}

void DownloadTask::discardPart()
{
    part.close();
    if (partial)
        partial->discard();
    else if (!target.isEmpty())
        QFile::remove(partPath(target));
}

void DownloadTask::startBodyAgain()
{
    setuplog::write(QStringLiteral("%1, resumed from an earlier run, does not match its signature: "
                                   "fetched again from the start")
                        .arg(address.toDisplayString()));
    resumedFromEarlierRun = false;
    discardPart();
    received = 0;
    total = -1;
    check = std::make_unique<verify::StreamingCheck>(signatureText.toStdString(),
                                                     BRIXELLE_TRUSTED_KEY, name.toStdString());
    if (!part.open(bodyPath(), check.get()))
        return fail(Phrase::translate("DownloadTask", "%1 cannot be saved: %2")
                        .arg(name)
                        .arg(part.errorString()));
    requestBody();
}
