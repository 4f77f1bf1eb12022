#include "downloadtask.h"

#include "common/setuplog.h"
#include "common/threadstart.h"
#include "downloaddirectory.h"
#include "partialdownload.h"
#include "redirectstep.h"
#include "resumedecision.h"
#include "signaturefile.h"
#include "transferproblem.h"
#include "verifiedfileplacer.h"
#include "verify/signaturecheck.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <initializer_list>

namespace {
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

Phrase signatureTooLarge(const QString &name)
{
    return Phrase::translate("DownloadTask", "The signature of %1 is too large.").arg(name);
}

Phrase tooLarge(const QString &name)
{
    return Phrase::translate("DownloadTask", "%1 is larger than a download may be.").arg(name);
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
    , stallWatch(
          limits.stallMs, kMinBytesPerPeriod, [this] { return sinceStart.elapsed(); },
          [] { return threadsCanBeHad(1); })
{
    stallCheck.setSingleShot(true);
    connect(&stallCheck, &QTimer::timeout, this, &DownloadTask::checkStall);
}

DownloadTask::~DownloadTask()
{
    releaseReply();
    // A body cut short by the window going is kept for the next run, as after a kill, where
    // that run can resume it.
    part.close();
    if (partial && !partial->resumable())
        partial->discard();
    if (!partial && !target.isEmpty())
        QFile::remove(partPath(target));
}

bool DownloadTask::isRunning() const
{
    return state != State::Idle && !hasEnded();
}

bool DownloadTask::hasEnded() const
{
    return state == State::Saved || state == State::Failed || state == State::Cancelled
        || state == State::NotNeeded;
}

bool DownloadTask::mayMove(State from, State to)
{
    const auto oneOf = [to](std::initializer_list<State> states) {
        return std::find(states.begin(), states.end(), to) != states.end();
    };
    switch (from) {
    case State::Idle:
        return to == State::Starting;
    case State::Starting:
        return oneOf({State::FetchingSignature, State::Failed, State::Cancelled});
    case State::FetchingSignature:
        // A download kept from earlier in the run is placed as it is, with no body.
        return oneOf({State::FetchingSignature, State::UpdatingLibrary, State::FetchingBody,
                      State::Placing, State::NotNeeded, State::Failed, State::Cancelled});
    case State::UpdatingLibrary:
        // Done by entries, or the whole archive after all.
        return oneOf({State::FetchingBody, State::Saved, State::Failed, State::Cancelled});
    case State::FetchingBody:
    case State::DrainingBody:
        // Again from the start, or from where a cut connection stopped.
        return oneOf({State::FetchingBody, State::DrainingBody, State::WritingBody, State::Failed,
                      State::Cancelled});
    case State::WritingBody:
        return oneOf({State::FetchingBody, State::Placing, State::Failed, State::Cancelled});
    case State::Placing:
        return oneOf({State::Saved, State::Failed});
    case State::Saved:
    case State::Failed:
    case State::Cancelled:
    case State::NotNeeded:
        break;
    }
    return false;
}

void DownloadTask::moveTo(State next)
{
    Q_ASSERT(mayMove(state, next));
    state = next;
    switch (next) {
    case State::FetchingSignature:
    case State::UpdatingLibrary:
    case State::FetchingBody:
        // Each request gets a whole period before anything is judged; a redirect's does not.
        stallWatch.begin();
        stallCheck.start(stallWatch.msUntilPeriodEnds());
        break;
    case State::WritingBody:
    case State::Placing:
    case State::Saved:
    case State::Failed:
    case State::Cancelled:
    case State::NotNeeded:
        stallWatch.stop();
        stallCheck.stop();
        break;
    case State::Idle:
    case State::Starting:
    case State::DrainingBody:
        break;
    }
}

bool DownloadTask::owns(const QNetworkReply *finished) const
{
    return finished && finished == reply;
}

void DownloadTask::start()
{
    moveTo(State::Starting);
    sinceStart.start();
    target = downloadedFilePath(name);
    // A file left by an earlier run must never pass for this run's download.
    if (!target.isEmpty() && !name.isEmpty()) {
        // Without its signature it cannot pass; a decider may find that it still verifies.
        if (!decideBody)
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
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return failSoon(
            Phrase::translate("DownloadTask", "Only http and https addresses can be downloaded: %1")
                .arg(address.toDisplayString()));
    if (!network)
        return failSoon(Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
                            .arg(name)
                            .arg(noThreadReason()));
    if (target.isEmpty() || name.isEmpty())
        return failSoon(
            Phrase::translate("DownloadTask", "There is no safe place to save %1.").arg(name));
    partial = PartialDownload::claim(address);
    requestSignature();
}

void DownloadTask::failSoon(const Phrase &message)
{
    // Reported once the dialog runs, as every other failure is.
    QTimer::singleShot(0, this, [this, message] { fail(message); });
}

QString DownloadTask::bodyPath() const
{
    return partial ? partial->bodyPath() : partPath(target);
}

void DownloadTask::requestSignature()
{
    signatureText.clear();
    redirectSteps = 0;
    moveTo(State::FetchingSignature);
    sendSignatureRequest(requestFor(signatureAddress()));
}

void DownloadTask::sendSignatureRequest(const QNetworkRequest &request)
{
    reply = network->get(request);
    // Qt holds no more of it than the largest signature, whatever the server sends.
    reply->setReadBufferSize(verify::kMaxSignatureBytes + 1);
    watchCertificate(reply);
    noteAnswers(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &DownloadTask::checkSignatureHeaders);
    // Counted as it comes off the network, not as Qt hands it over.
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes) {
        if (bytes > verify::kMaxSignatureBytes)
            fail(signatureTooLarge(name));
    });
    connect(reply, &QNetworkReply::readyRead, this, &DownloadTask::readSignature);
}

void DownloadTask::checkSignatureHeaders()
{
    if (followRedirect())
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const Phrase refusal = encodingRefusal(*reply);
    if (!refusal.isEmpty())
        fail(refusal);
    else if (length.isValid() && length.toLongLong() > verify::kMaxSignatureBytes)
        fail(signatureTooLarge(name));
}

void DownloadTask::readSignature()
{
    const qint64 before = signatureText.size();
    signatureText += reply->read(verify::kMaxSignatureBytes + 1 - signatureText.size());
    stallWatch.count(signatureText.size() - before);
    if (signatureText.size() > verify::kMaxSignatureBytes)
        fail(signatureTooLarge(name));
}

bool DownloadTask::followRedirect()
{
    QNetworkReply *answered = reply;
    if (!answered || !RedirectStep::isRedirect(*answered))
        return false;
    const bool forSignature = state == State::FetchingSignature;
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
    // An update by entries in flight is let go first: it must not end the task a second time.
    dropLibraryDelta();
    if (isRunning())
        finishWith(State::Cancelled, Phrase());
}

void DownloadTask::handleFinished(QNetworkReply *finished)
{
    if (finished != reply || hasEnded()) {
        // Aborted after the task had already let go of it.
        if (finished == reply)
            reply = nullptr;
        finished->deleteLater();
        return;
    }
    if (state == State::FetchingSignature)
        return signatureArrived();
    // What the reply still holds goes to the writer as it makes room, without waiting here.
    moveTo(State::DrainingBody);
    readBody();
}

void DownloadTask::signatureArrived()
{
    QNetworkReply *answered = reply;
    reply = nullptr;
    answered->deleteLater();
    // A connection cut while the signature comes is tried again, as one cut in the body is.
    if (retryAfter(answered->error()))
        return requestSignature();
    if (answered->error() != QNetworkReply::NoError)
        return fail(transferproblem::describe(*answered, name, certificateFault, routes));
    signatureText += answered->readAll();
    check = std::make_unique<verify::StreamingCheck>(signatureText.toStdString(),
                                                     BRIXELLE_TRUSTED_KEY, name.toStdString());
    if (check->early() != verify::Verdict::Authentic)
        return failUntrusted(check->early());
    if (endWithoutBody())
        return;
    if (!libraryToUpdate.isEmpty())
        return tryLibraryDelta();
    startBody();
}

void DownloadTask::tryLibraryDelta()
{
    moveTo(State::UpdatingLibrary);
    delta = new LibraryDelta(network, address, signatureText, libraryToUpdate,
                             QFileInfo(target).absolutePath(), this);
    connect(delta, &LibraryDelta::progress, this, [this](qint64 got, qint64 all) {
        stallWatch.count(got - received);
        received = got;
        emit progress(got, all);
    });
    connect(delta, &LibraryDelta::finished, this,
            [this](LibraryDelta::Outcome outcome, const QString &why) {
                dropLibraryDelta();
                switch (outcome) {
                case LibraryDelta::Outcome::Fetched:
                    return finishWith(State::Saved, why);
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

void DownloadTask::dropLibraryDelta()
{
    if (!delta)
        return;
    delta->disconnect(this);
    delta->cancel();
    delta->deleteLater();
    delta = nullptr;
}

void DownloadTask::startBody()
{
    const qint64 kept = partial ? partial->keptBytes() : 0;
    if (!part.open(bodyPath(), check.get(), kept))
        return fail(cannotSave(part.errorString()));
    received = part.keptBytes(); // none where what was kept is no file of ours
    keptFromEarlierRun = received;
    if (keptFromEarlierRun > 0)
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
    moveTo(State::FetchingBody);
    sendBodyRequest(request);
}

void DownloadTask::sendBodyRequest(const QNetworkRequest &request)
{
    reply = network->get(request);
    reply->setReadBufferSize(kReadBufferBytes);
    watchCertificate(reply);
    noteAnswers(reply);
    connect(reply, &QNetworkReply::metaDataChanged, this, &DownloadTask::checkHeaders);
    connect(reply, &QNetworkReply::readyRead, this, &DownloadTask::readBody);
}

void DownloadTask::checkHeaders()
{
    if (followRedirect())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Any other 3xx has no body of the file: its length is not the file's.
    if (status >= 300 && status < 400)
        return;
    const Phrase refusal = encodingRefusal(*reply);
    if (!refusal.isEmpty())
        return fail(refusal);
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    const AnswerHead answer {status, reply->rawHeader("Content-Range"),
                             length.isValid() ? length.toLongLong() : -1, reply->rawHeader("ETag"),
                             reply->rawHeader("Last-Modified")};
    const KeptBody kept {received, partial ? partial->validator() : QByteArray(),
                         partial ? partial->total() : -1};
    const ResumeDecision decision = ResumeDecision::decide(kept, answer);
    switch (decision.action()) {
    case ResumeDecision::Action::Refuse:
        return startBodyAgain(QStringLiteral("cannot go on from byte %1, as %2")
                                  .arg(setuplog::number(received), decision.reason()));
    case ResumeDecision::Action::StartOver:
        if (received > 0)
            part.restart();
        received = 0;
        break;
    case ResumeDecision::Action::ContinueFrom:
        break;
    }
    total = decision.total();
    // Written before the body's bytes, so that what is kept is always described.
    if (partial && decision.describesFile())
        partial->describe(decision.validator(), total);
    if (total > limits.maxBytes)
        fail(tooLarge(name));
}

void DownloadTask::readBody()
{
    if (!reply || (state != State::FetchingBody && state != State::DrainingBody))
        return;
    bool roomLacking = false;
    while (reply->bytesAvailable() > 0 && readBodyChunk(roomLacking)) { }
    if (hasEnded())
        return;
    emit progress(received, total);
    // An ended reply is handed over once nothing more can be read from it (an error page's
    // bytes cannot), unless the writer's room ran out first.
    if (state == State::DrainingBody && !roomLacking)
        bodyHandedOver();
}

bool DownloadTask::readBodyChunk(bool &roomLacking)
{
    if (part.failed()) {
        fail(cannotSave(part.errorString()));
        return false;
    }
    // Without room, the writer calls readBody() again when it has some.
    char *buffer = part.nextBuffer();
    if (!buffer) {
        roomLacking = true;
        return false;
    }
    const qint64 got = reply->read(buffer, BodyWriter::kBufferBytes);
    const qint64 announced = total >= 0 ? total : limits.maxBytes;
    if (got > 0 && received + got > announced) {
        part.write(buffer, 0);
        fail(total >= 0
                 ? Phrase::translate("DownloadTask", "%1 is longer than the server announced.")
                       .arg(name)
                 : tooLarge(name));
        return false;
    }
    part.write(buffer, static_cast<std::size_t>(qMax<qint64>(got, 0)));
    if (got <= 0)
        return false;
    received += got;
    stallWatch.count(got);
    return true;
}

QUrl DownloadTask::signatureAddress() const
{
    QUrl url = address;
    url.setPath(url.path() + QStringLiteral(".minisig"));
    return url;
}

void DownloadTask::watchCertificate(QNetworkReply *watched)
{
    // Qt refuses a certificate that fails its checks; this only keeps the reason in words.
    connect(watched, &QNetworkReply::sslErrors, this,
            [this, watched](const QList<QSslError> &errors) {
                certificateFault = transferproblem::certificate(errors, watched->url().host());
                transferproblem::rememberCertificate(watched->url(), certificateFault);
            });
}

void DownloadTask::noteAnswers(QNetworkReply *answering)
{
    const auto answered = [this] { stallWatch.noteAnswer(); };
    connect(answering, &QNetworkReply::metaDataChanged, this, answered);
    connect(answering, &QNetworkReply::encrypted, this, answered);
}

Phrase DownloadTask::encodingRefusal(const QNetworkReply &answered) const
{
    const QByteArray encoding = answered.rawHeader("Content-Encoding").trimmed();
    if (encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0)
        return Phrase();
    return Phrase::translate("DownloadTask",
                             "%1 cannot be downloaded: %2 sent it encoded as \"%3\" although "
                             "only the file as it is signed was asked for.")
        .arg(name)
        .arg(answered.url().toDisplayString())
        .arg(QString::fromLatin1(encoding.left(40)));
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

void DownloadTask::checkStall()
{
    if (stallWatch.stalled())
        stalled();
    else
        stallCheck.start(stallWatch.msUntilPeriodEnds());
}

void DownloadTask::stalled()
{
    // An update by entries that stalls gives way to the whole archive, which has its own limits.
    if (delta) {
        dropLibraryDelta();
        setuplog::write(QStringLiteral("the library's update by its entries stalled"));
        received = 0;
        return startBody();
    }
    // What arrived stays for the next run: a server that stalls now may send the rest later.
    if (stallWatch.blame() == StallWatch::Blame::NoRequest)
        return fail(Phrase::translate("TransferProblem", "%1 cannot be downloaded: %2.")
                        .arg(name)
                        .arg(noThreadReason()),
                    Leftover::KeptToResume);
    fail(Phrase::translate("DownloadTask",
                           "The download of %1 stalled: %2 sent almost nothing for %3 s.")
             .arg(name)
             .arg(address.host())
             .arg(QString::number(limits.stallMs / 1000.0)),
         Leftover::KeptToResume);
}

void DownloadTask::bodyHandedOver()
{
    QNetworkReply *ended = reply;
    reply = nullptr;
    ended->deleteLater();
    if (retryAfter(ended->error()))
        return requestBody();
    if (ended->error() != QNetworkReply::NoError) {
        // What arrived of a body that the network cut short waits for the next run.
        const Leftover leftover = ended->error() != QNetworkReply::OperationCanceledError
            ? Leftover::KeptToResume
            : Leftover::Dropped;
        return fail(transferproblem::describe(*ended, name, certificateFault, routes), leftover);
    }
    answeredBy = ended->url();
    if (total >= 0 && received != total)
        return fail(Phrase::translate("DownloadTask", "%1 arrived incomplete.").arg(name));
    // The network's part is over; the writer writes and hashes what it still holds.
    moveTo(State::WritingBody);
    part.finish([this](bool written) {
        QMetaObject::invokeMethod(
            this, [this, written] { bodyWritten(written); }, Qt::QueuedConnection);
    });
}

void DownloadTask::bodyWritten(bool written)
{
    part.close();
    if (state != State::WritingBody)
        return;
    if (!written)
        return fail(cannotSave(part.errorString()));
    const verify::Verdict verdict = check->finish();
    if (verdict != verify::Verdict::Authentic && keptFromEarlierRun > 0)
        return startBodyAgain(
            QStringLiteral("resumed from an earlier run, does not match its signature"));
    if (verdict != verify::Verdict::Authentic)
        return failUntrusted(verdict);
    moveTo(State::Placing);
    QString why;
    if (!VerifiedFilePlacer::place(bodyPath(), target, signatureText, partial.get(), why))
        return fail(cannotSave(why));
    finishWith(State::Saved, target);
}

Phrase DownloadTask::cannotSave(const QString &reason) const
{
    return Phrase::translate("DownloadTask", "%1 cannot be saved: %2").arg(name).arg(reason);
}

void DownloadTask::fail(const Phrase &message, Leftover leftover)
{
    finishWith(State::Failed, message, leftover);
}

void DownloadTask::failUntrusted(verify::Verdict verdict)
{
    fail(Phrase::translate("DownloadTask", "%1 cannot be trusted: %2.")
             .arg(name)
             .arg(transferproblem::untrusted(verdict)));
}

void DownloadTask::finishWith(State end, const Phrase &outcome, Leftover leftover)
{
    if (!isRunning())
        return;
    moveTo(end);
    releaseReply();
    // A body kept for the next run is one it can resume; any other goes now.
    const bool kept = leftover == Leftover::KeptToResume && partial && partial->resumable();
    if (end != State::Saved && !kept)
        discardPart();
    else
        part.close();
    const QString took = QString::number(sinceStart.elapsed() / 1000.0, 'f', 2);
    const QString answered = answeredBy.isValid() && answeredBy != address
        ? QStringLiteral(" (answered by %1)").arg(answeredBy.toDisplayString())
        : QString();
    if (end == State::Saved) {
        setuplog::write(QStringLiteral("downloaded %1%2: %3 bytes, signature verified, %4 s, to %5")
                            .arg(address.toDisplayString(), answered, setuplog::number(received),
                                 took, QDir::toNativeSeparators(outcome.english())));
        emit saved(outcome.english());
        return;
    }
    const bool cancelled = end == State::Cancelled;
    setuplog::write(QStringLiteral("download of %1 ended after %2 s: %3")
                        .arg(address.toDisplayString(), took,
                             cancelled ? QStringLiteral("cancelled") : outcome.english()));
    emit failed(cancelled ? Phrase() : outcome);
}

bool DownloadTask::endWithoutBody()
{
    using Kind = BodyDecision::Kind;
    const Kind kind = decideBody ? decideBody(name, signatureText).kind : Kind::Fetch;
    if (kind == Kind::Fetch) {
        QFile::remove(target);
        return false;
    }
    QString why;
    if (kind != Kind::Stop && !saveSignatureBeside(target, signatureText, why)) {
        fail(cannotSave(why));
        return true;
    }
    setuplog::write(QStringLiteral("%1: %2; the body is not fetched")
                        .arg(address.toDisplayString(),
                             kind == Kind::TakeCached ? QStringLiteral("the download kept from an "
                                                                       "earlier run verifies")
                                 : kind == Kind::AlreadyInstalled
                                 ? QStringLiteral("what is installed verifies")
                                 : QStringLiteral("nothing more of it is wanted")));
    if (kind == Kind::TakeCached) {
        moveTo(State::Placing);
        finishWith(State::Saved, target);
        return true;
    }
    moveTo(State::NotNeeded);
    releaseReply();
    // A check leaves what an earlier run kept for resuming; what is installed needs none of it.
    if (kind == Kind::AlreadyInstalled)
        discardPart();
    emit notNeeded(kind);
    return true;
}

void DownloadTask::releaseReply()
{
    QNetworkReply *released = reply;
    reply = nullptr;
    if (!released)
        return;
    // Not handed back once it is let go: what it finishes with is no longer this task's.
    released->disconnect(this);
    released->abort();
    released->deleteLater();
}

void DownloadTask::discardPart()
{
    part.close();
    if (partial)
        partial->discard();
    else if (!target.isEmpty())
        QFile::remove(partPath(target));
}

void DownloadTask::startBodyAgain(const QString &why)
{
    setuplog::write(
        QStringLiteral("%1, %2: fetched again from the start").arg(address.toDisplayString(), why));
    releaseReply();
    keptFromEarlierRun = 0;
    discardPart();
    received = 0;
    total = -1;
    check = std::make_unique<verify::StreamingCheck>(signatureText.toStdString(),
                                                     BRIXELLE_TRUSTED_KEY, name.toStdString());
    if (!part.open(bodyPath(), check.get()))
        return fail(cannotSave(part.errorString()));
    requestBody();
}
