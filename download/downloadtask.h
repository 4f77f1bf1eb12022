#pragma once

#include "bodywriter.h"
#include "common/phrase.h"
#include "librarydelta.h"
#include "partialdownload.h"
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
    bool isRunning() const { return running; }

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

private:
    QUrl signatureAddress() const;
    // Keeps what is wrong with the reply's certificate, if anything, for the message.
    void watchCertificate(QNetworkReply *reply);
    // Notes that the server answered the reply: its headers, or a TLS handshake.
    void noteAnswers(QNetworkReply *reply);
    void requestSignature();
    void sendSignatureRequest(const QNetworkRequest &request);
    void requestBody();
    // Opens the body's file and asks for the body.
    void startBody();
    void tryLibraryDelta();
    void sendBodyRequest(const QNetworkRequest &request);
    // Sends a request whose reply answered with a redirect on to the redirect's target, or
    // ends the task where it may not go; false when the reply is no redirect.
    bool followRedirect(QPointer<QNetworkReply> &reply);
    // Sets why the reply is refused when the server sent it other than as it is stored.
    bool refuseEncoding(const QNetworkReply &reply, const QUrl &asked);
    // Whether a transfer that ended with this error is tried again; counts the try.
    bool retryAfter(QNetworkReply::NetworkError error);
    // Moves what the reply holds to the writer, as far as it has room.
    void readBody();
    void checkHeaders();
    void signatureArrived();
    void bodyEnded();
    // Once the reply has handed over its last byte.
    void bodyHandedOver();
    // Once the writer has written the last byte.
    void bodyWritten(bool written);
    void stalled();
    // Ends the task when it stopped its reply itself (Cancel, a stall, a limit).
    bool stoppedHere();
    // A body resumed from an earlier run that fails its check is fetched once more, whole.
    void startBodyAgain();
    QString bodyPath() const;
    void fail(const Phrase &message);
    void failUntrusted(verify::Verdict verdict);
    // `outcome` is the saved file's path, or why it was not saved.
    void finishWith(bool saved, const Phrase &outcome);
    void discardPart();

    QNetworkAccessManager *network;
    const ProxyRoutes &routes;
    const QUrl address;
    const QString name;
    const DownloadLimits limits;
    QString target; // the final path; empty when there is no safe download directory
    // Guarded: the network manager deletes its replies when it goes, which may be first.
    QPointer<QNetworkReply> signatureReply;
    QPointer<QNetworkReply> bodyReply;
    QByteArray signatureText;
    std::unique_ptr<verify::StreamingCheck> check;
    BodyWriter part; // the body's ".part" file, written and hashed beside the transfer
    qint64 received = 0; // bytes of the body on disk
    qint64 total = -1; // the whole body's size, when the server says
    qint64 bytesThisPeriod = 0;
    int retriesLeft = 0;
    int redirectSteps = 0; // of the request on its way now
    bool running = false;
    bool cancelled = false;
    bool timedOut = false;
    bool serverAnswered = false;
    bool replyEnded = false; // the body's reply has finished; what it holds is still read
    Phrase stopReason; // why the task itself aborted the body
    Phrase certificateFault; // in words, when a server's certificate failed its checks
    QUrl answeredBy; // where the body came from at last, after any redirects
    std::unique_ptr<PartialDownload> partial; // where the body goes until it is whole
    bool resumedFromEarlierRun = false;
    bool keepPartial = false; // what arrived stays for the next run when the task fails
    QTimer stallTimer;
    QElapsedTimer sinceStart;
    QString libraryToUpdate;
    LibraryDelta *delta = nullptr; // a child, while it runs
};
