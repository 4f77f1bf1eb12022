#pragma once

#include "archive/directorytail.h"
#include "archive/libraryindex.h"
#include "libraryplan.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches what an update of the installed library needs instead of the whole home.zip: the
// signed index beside it, the archive's central directory, and the spans of the entries that
// changed or are new, with HTTP Range requests. Spans that lie close together go in one request;
// each request asks for one range, so that every answer says in its Content-Range what it holds
// (a multipart answer would have to be parsed apart, and caches and proxies often refuse or
// collapse one), and up to six run at once over kept-alive connections.
//
// What it saves in the download directory: home.zip.delta, a ZIP of just those entries with
// their local headers and data as the maker wrote them and the maker's directory records for
// them; home.zip.index with its signature; and home.zip's signature. The installation checks
// every entry of the delta against the index before it places anything.
class LibraryDelta : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Fetched, // the delta is saved
        WholeArchive, // no index, no Range, or nothing to update: fetch home.zip as before
        Refused, // what the server sent is not the release it claims to be; why says so
    };

    // archiveSignature: home.zip's signature, already fetched and found authentic.
    LibraryDelta(QNetworkAccessManager *network, const QUrl &archiveUrl,
                 const QByteArray &archiveSignature, const QString &libraryDir,
                 const QString &downloadDir, QObject *parent = nullptr);
    ~LibraryDelta() override;

    static QString deltaName();
    static QString indexName();

    void start();
    void cancel();
    // Bytes of the delta's spans fetched so far, and all that will be.
    qint64 received() const { return fetchedBytes; }
    qint64 total() const { return plannedBytes; }

signals:
    void progress(qint64 received, qint64 total);
    // why: in English, for the log and, when Refused, for the user; it names the file.
    void finished(LibraryDelta::Outcome outcome, const QString &why);

private:
    struct Range
    {
        std::uint64_t start = 0; // in home.zip
        std::uint64_t length = 0;
        std::uint64_t written = 0; // into the delta, at deltaOffset on
        std::uint64_t deltaOffset = 0;
        QPointer<QNetworkReply> reply;
    };

    QNetworkReply *get(const QUrl &url, const QByteArray &range = QByteArray());
    void signedIndexArrived();
    void tailArrived();
    void fetchRanges();
    void readRange(Range &range);
    void rangeEnded(Range &range);
    void finishDelta();
    // The answer to a Range request as one: 206 with a Content-Range of exactly this span of an
    // archive of the index's size. WholeArchive for an answer that ignores Range.
    bool answersRange(QNetworkReply *reply, std::uint64_t start, std::uint64_t length);
    bool saveBeside(const QString &name, const QByteArray &bytes);
    void end(Outcome outcome, const QString &why);

    QNetworkAccessManager *network;
    const QUrl archiveUrl;
    const QByteArray archiveSignature;
    const QString libraryDir;
    const QString downloadDir;
    QPointer<QNetworkReply> indexReply;
    QPointer<QNetworkReply> indexSignatureReply;
    QPointer<QNetworkReply> tailReply;
    QString indexMissing; // why the index cannot be had, once both answers are in
    int indexStatus = 0; // of each answer: -1 for a transfer that failed
    int signatureStatus = 0;
    QByteArray indexText;
    QByteArray indexSignature;
    archive::LibraryIndex index;
    archive::DirectoryTail tail;
    std::uint64_t tailStart = 0;
    LibraryPlan plan;
    std::vector<std::size_t> chosen; // the plan's entries, in the order of their spans
    std::vector<Range> ranges; // sized once, so that each stays where its reply finds it
    int rangesLeft = 0;
    QFile delta;
    qint64 fetchedBytes = 0;
    qint64 plannedBytes = 0;
    bool running = false;
    bool indexVerified = false; // signed, of home.zip's version, and read whole
};
