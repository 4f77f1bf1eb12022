#pragma once

#include "bodydecision.h"
#include "bodywriter.h"
#include "common/phrase.h"
#include "librarydelta.h"
#include "partialdownload.h"
#include "stallwatch.h"
#include "verify/signaturecheck.h"

#include <QElapsedTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

class ProxyRoutes;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Limits that keep a download from hanging or growing without end, whatever the server does.
struct DownloadLimits
{
    qint64 maxBytes = 0; // a body larger than this is stopped
    int stallMs = 0; // no byte for this long ends the download
    int retries = 2; // a connection dropped mid-body is resumed this often
};

// One file of the download dialog: its detached signature first, then its body, streamed to
// "<name>.part" and checked against the signature as it arrives. The file takes its own name,
// with the signature beside it, only when the body ended whole and the signature holds.
class DownloadTask : public QObject
{
    Q_OBJECT

public:
    // Without a network (no thread for it could be had) the task ends as soon as it starts.
    DownloadTask(QNetworkAccessManager *network, const ProxyRoutes &routes, const QUrl &url,
                 const DownloadLimits &limits, QObject *parent = nullptr);
    ~DownloadTask() override;

    QUrl url() const { return address; }
    QString fileName() const { return name; }
    bool isRunning() const;

    // Before start(): asked once the signature holds whether the body is still wanted.
    void decideBodyWith(const BodyDecider &decider) { decideBody = decider; }
    // For the library's archive: first try to bring the library in this folder to the new version
    // by its changed entries (see LibraryDelta), and fetch the archive whole only where that
    // cannot be. Before start().
    void updateLibraryIn(const QString &libraryDir) { libraryToUpdate = libraryDir; }

    void start();
    void cancel();
    // The manager hands every reply that ends back to the task that owns it.
    bool owns(const QNetworkReply *reply) const;
    void handleFinished(QNetworkReply *reply);

signals:
    void progress(qint64 bytesReceived, qint64 bytesTotal);
    void saved(const QString &path);
    // Ended without a file: message says why, empty after Cancel.
    void failed(const Phrase &message);
    // Ended without fetching the body, as the decider said: nothing of it is needed here.
    void notNeeded(BodyDecision::Kind kind);

private:
    // Where the task is. Every change of state goes through moveTo().
    enum class State {
        Idle, // made, not started
        Starting, // started; stays so only where nothing can be asked, and fails soon
        FetchingSignature,
        UpdatingLibrary, // the library's changed entries, instead of its whole archive
        FetchingBody,
        DrainingBody, // the body's reply ended; what it still holds goes to the writer
        WritingBody, // the network's part is over; the writer writes and hashes the rest
        Placing, // checked whole: the file takes its name
        Saved,
        Failed,
        Cancelled,
        NotNeeded, // the decider wanted no body
    };
    // What stays of the body when the task ends without a file.
    enum class Leftover {
        Dropped,
        KeptToResume, // a later run can go on from it, where the server still offers it
    };

    static bool mayMove(State from, State to);
    void moveTo(State next);
    bool hasEnded() const;
    QUrl signatureAddress() const;
    // Keeps what is wrong with the reply's certificate, if anything, for the message.
    void watchCertificate(QNetworkReply *reply);
    // Notes that the server answered the reply: its headers, or a TLS handshake.
    void noteAnswers(QNetworkReply *reply);
    void requestSignature();
    void sendSignatureRequest(const QNetworkRequest &request);
    void checkSignatureHeaders();
    void readSignature();
    void requestBody();
    // Opens the body's file and asks for the body.
    void startBody();
    void tryLibraryDelta();
    // Lets go of an update by entries in flight, whose end then tells this task nothing.
    void dropLibraryDelta();
    void sendBodyRequest(const QNetworkRequest &request);
    // Sends a request whose reply answered with a redirect on to the redirect's target, or
    // ends the task where it may not go; false when the reply is no redirect.
    bool followRedirect();
    // Why the reply is refused when the server sent it other than as it is stored; empty when
    // it is not.
    Phrase encodingRefusal(const QNetworkReply &reply) const;
    // Whether a transfer that ended with this error is tried again; counts the try.
    bool retryAfter(QNetworkReply::NetworkError error);
    // Moves what the reply holds to the writer, as far as it has room.
    void readBody();
    // Hands one buffer's worth to the writer: false when no more can be read now.
    bool readBodyChunk(bool &roomLacking);
    void checkHeaders();
    void signatureArrived();
    // Once the reply has handed over its last byte.
    void bodyHandedOver();
    // Once the writer has written the last byte.
    void bodyWritten(bool written);
    void checkStall();
    void stalled();
    // The body is fetched once more, whole: what was kept of it fails its check, or the server
    // cannot go on from it.
    void startBodyAgain(const QString &why);
    QString bodyPath() const;
    void fail(const Phrase &message, Leftover leftover = Leftover::Dropped);
    void failSoon(const Phrase &message);
    void failUntrusted(verify::Verdict verdict);
    Phrase cannotSave(const QString &reason) const;
    // `outcome` is the saved file's path, or why it was not saved.
    void finishWith(State end, const Phrase &outcome, Leftover leftover = Leftover::Dropped);
    void releaseReply();
    // Ends the task where the decider wants no body; false when the body is still to come.
    bool endWithoutBody();
    void discardPart();

    QNetworkAccessManager *network;
    const ProxyRoutes &routes;
    const QUrl address;
    const QString name;
    const DownloadLimits limits;
    QString target; // the final path; empty when there is no safe download directory
    State state = State::Idle;
    // The signature's or the body's, one at a time. Guarded: the network manager deletes its
    // replies when it goes, which may be first.
    QPointer<QNetworkReply> reply;
    QByteArray signatureText;
    std::unique_ptr<verify::StreamingCheck> check;
    BodyDecider decideBody;
    BodyWriter part; // the body's ".part" file, written and hashed beside the transfer
    qint64 received = 0; // bytes of the body on disk
    qint64 total = -1; // the whole body's size, when the server says
    qint64 keptFromEarlierRun = 0; // of the bytes on disk; a body that fails is fetched again
    int retriesLeft = 0;
    int redirectSteps = 0; // of the request on its way now
    Phrase certificateFault; // in words, when a server's certificate failed its checks
    QUrl answeredBy; // where the body came from at last, after any redirects
    std::unique_ptr<PartialDownload> partial; // where the body goes until it is whole
    QElapsedTimer sinceStart;
    StallWatch stallWatch;
    QTimer stallCheck; // single shot, at the end of the stall watch's period
    QString libraryToUpdate;
    LibraryDelta *delta = nullptr; // a child, while it runs
};
