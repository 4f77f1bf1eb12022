#include "librarydelta.h"

#include "common/localpath.h"
#include "common/setuplog.h"
#include "hosts/pluginlayout.h"
#include "verify/signaturecheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Bytes between two spans that are fetched rather than asked for apart: less than what a
// request and its answer's headers cost, so merging never costs more than it saves.
constexpr std::uint64_t kMergeGapBytes = 4096;
constexpr qint64 kMaxIndexBytes = 64 * 1024 * 1024;
// Tried once the entries are known: an archive whose directory is larger is fetched whole.
constexpr qint64 kMaxTailBytes = 64 * 1024 * 1024;

QString indexSignatureName()
{
    return LibraryDelta::indexName() + QStringLiteral(".minisig");
}

} // namespace

LibraryDelta::LibraryDelta(QNetworkAccessManager *network, const QUrl &archiveUrl,
                           const QByteArray &archiveSignature, const QString &libraryDir,
                           const QString &downloadDir, QObject *parent)
    : QObject(parent)
    , network(network)
    , archiveUrl(archiveUrl)
    , archiveSignature(archiveSignature)
    , libraryDir(libraryDir)
    , downloadDir(downloadDir)
{
}

LibraryDelta::~LibraryDelta()
{
    cancel();
}

QString LibraryDelta::deltaName()
{
    return pluginlayout::archiveName() + QStringLiteral(".delta");
}

QString LibraryDelta::indexName()
{
    return pluginlayout::archiveName() + QStringLiteral(".index");
}

QNetworkReply *LibraryDelta::get(const QUrl &url, const QByteArray &range)
{
    QNetworkRequest request(url);
    // A redirect is the whole download's to follow, by its rules.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setRawHeader("Accept-Encoding", "identity");
    if (!range.isEmpty())
        request.setRawHeader("Range", "bytes=" + range);
    return network->get(request);
}

void LibraryDelta::start()
{
    running = true;
    QUrl indexUrl = archiveUrl;
    indexUrl.setPath(archiveUrl.path() + QStringLiteral(".index"));
    QUrl signatureUrl = indexUrl;
    signatureUrl.setPath(indexUrl.path() + QStringLiteral(".minisig"));
    indexReply = get(indexUrl);
    indexSignatureReply = get(signatureUrl);
    for (QNetworkReply *reply : {indexReply.data(), indexSignatureReply.data()}) {
        const qint64 limit = reply == indexReply ? kMaxIndexBytes : verify::kMaxSignatureBytes;
        connect(reply, &QNetworkReply::readyRead, this, [this, reply, limit] {
            QByteArray &kept = reply == indexReply ? indexText : indexSignature;
            kept += reply->readAll();
            if (kept.size() > limit) {
                indexMissing = QStringLiteral("the library's index is too large");
                kept.clear();
                reply->abort();
            }
        });
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            (reply == indexReply ? indexText : indexSignature) += reply->readAll();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            (reply == indexReply ? indexStatus : signatureStatus) =
                reply->error() == QNetworkReply::NoError ? status : -1;
            // Both are waited for, as neither is aborted: they are small.
            if (reply == indexReply)
                indexReply = nullptr;
            else
                indexSignatureReply = nullptr;
            if (running && !indexReply && !indexSignatureReply)
                signedIndexArrived();
        });
    }
}

void LibraryDelta::signedIndexArrived()
{
    // Told the same whichever answer came last.
    if (indexStatus != 200 || signatureStatus != 200)
        return end(Outcome::WholeArchive,
                   indexMissing.isEmpty()
                       ? QStringLiteral("no library index beside %1 (status %2, its signature %3)")
                             .arg(archiveUrl.toDisplayString())
                             .arg(indexStatus)
                             .arg(signatureStatus)
                       : indexMissing);
    const std::string text = indexText.toStdString();
    std::size_t read = 0;
    const verify::Verdict verdict = verify::checkSignature(
        [&text, &read](unsigned char *buffer, std::size_t capacity) {
            const std::size_t size = std::min(capacity, text.size() - read);
            std::copy_n(text.data() + read, size, buffer);
            read += size;
            return static_cast<long long>(size);
        },
        indexSignature.toStdString(), BRIXELLE_TRUSTED_KEY, indexName().toStdString());
    if (verdict != verify::Verdict::Authentic)
        return end(Outcome::Refused,
                   QStringLiteral("%1 is refused: its signature does not hold").arg(indexName()));
    // The index describes the release that home.zip's signature names, or none at all.
    const verify::StreamingCheck indexCheck(indexSignature.toStdString(), BRIXELLE_TRUSTED_KEY,
                                            indexName().toStdString());
    const verify::StreamingCheck archiveCheck(archiveSignature.toStdString(), BRIXELLE_TRUSTED_KEY,
                                              pluginlayout::archiveName().toStdString());
    const auto indexVersion = indexCheck.version();
    const auto archiveVersion = archiveCheck.version();
    if (!indexVersion || !archiveVersion || *indexVersion != *archiveVersion)
        return end(
            Outcome::Refused,
            QStringLiteral("%1 is refused: it is of version %2, %3 of version %4")
                .arg(indexName(),
                     QString::fromStdString(indexVersion ? indexVersion->toString() : ""),
                     pluginlayout::archiveName(),
                     QString::fromStdString(archiveVersion ? archiveVersion->toString() : "")));
    std::string why;
    if (!archive::LibraryIndex::parse(text, index, why))
        return end(
            Outcome::Refused,
            QStringLiteral("%1 is refused: %2").arg(indexName(), QString::fromStdString(why)));
    indexVerified = true;
    archive::LibraryIndex installed;
    if (!LibraryPlan::readInstalled(libraryDir, installed))
        return end(
            Outcome::WholeArchive,
            QStringLiteral("the library in %1 keeps no index of its version").arg(libraryDir));
    plan = LibraryPlan::between(installed, index, libraryDir);
    setuplog::write(QStringLiteral("library update: %1 of %2 entries to fetch, %3 to remove")
                        .arg(plan.fetched.size())
                        .arg(index.entries.size())
                        .arg(plan.dropped.size()));
    for (const archive::LibraryIndexEntry &entry : index.entries)
        tailStart = std::max(tailStart, entry.offset + entry.span);
    if (index.archiveSize - tailStart > static_cast<std::uint64_t>(kMaxTailBytes)
        || index.archiveSize == tailStart)
        return end(Outcome::WholeArchive,
                   QStringLiteral("the library's directory cannot be fetched apart"));
    tailReply = get(archiveUrl,
                    QByteArray::number(qulonglong(tailStart)) + '-'
                        + QByteArray::number(qulonglong(index.archiveSize - 1)));
    connect(tailReply, &QNetworkReply::metaDataChanged, this, [this] {
        if (tailReply && !answersRange(tailReply, tailStart, index.archiveSize - tailStart))
            tailReply->abort();
    });
    connect(tailReply, &QNetworkReply::finished, this, &LibraryDelta::tailArrived);
}

bool LibraryDelta::answersRange(QNetworkReply *reply, std::uint64_t start, std::uint64_t length)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 206) {
        end(Outcome::WholeArchive,
            QStringLiteral("the server answers a range of %1 with status %2: it is fetched whole")
                .arg(pluginlayout::archiveName())
                .arg(status));
        return false;
    }
    static const QRegularExpression contentRange(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    const QRegularExpressionMatch match =
        contentRange.match(QString::fromLatin1(reply->rawHeader("Content-Range")));
    if (match.hasMatch() && match.captured(3).toULongLong() != index.archiveSize) {
        end(Outcome::Refused,
            QStringLiteral("%1 does not match %2: the archive is %3 bytes, the index says %4")
                .arg(indexName(), pluginlayout::archiveName(), match.captured(3),
                     QString::number(qulonglong(index.archiveSize))));
        return false;
    }
    if (!match.hasMatch() || match.captured(1).toULongLong() != start
        || match.captured(2).toULongLong() != start + length - 1) {
        end(Outcome::WholeArchive,
            QStringLiteral("the server answers another range of %1 than asked: it is fetched "
                           "whole")
                .arg(pluginlayout::archiveName()));
        return false;
    }
    return true;
}

void LibraryDelta::tailArrived()
{
    QNetworkReply *reply = tailReply;
    tailReply = nullptr;
    reply->deleteLater();
    if (!running)
        return;
    if (reply->error() != QNetworkReply::NoError)
        return end(Outcome::WholeArchive,
                   QStringLiteral("the library's directory: %1").arg(reply->errorString()));
    std::string why;
    const QByteArray bytes = reply->readAll();
    switch (tail.parse(bytes.toStdString(), tailStart, why)) {
    case archive::DirectoryTail::Parsed::Read:
        break;
    case archive::DirectoryTail::Parsed::Zip64:
        return end(Outcome::WholeArchive, QString::fromStdString(why));
    case archive::DirectoryTail::Parsed::Broken:
        return end(Outcome::Refused,
                   QStringLiteral("%1 does not match %2: %3")
                       .arg(indexName(), pluginlayout::archiveName(), QString::fromStdString(why)));
    }
    const auto &records = tail.records();
    if (records.size() != index.entries.size())
        return end(Outcome::Refused,
                   QStringLiteral("%1 does not match %2: %3 entries in the archive, %4 in the "
                                  "index")
                       .arg(indexName(), pluginlayout::archiveName())
                       .arg(records.size())
                       .arg(index.entries.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const archive::LibraryIndexEntry &entry = index.entries[i];
        if (records[i].storedName != entry.name || records[i].localHeaderOffset != entry.offset
            || records[i].uncompressedSize != entry.size)
            return end(Outcome::Refused,
                       QStringLiteral("%1 does not match %2: %3 is listed otherwise")
                           .arg(indexName(), pluginlayout::archiveName(),
                                LibraryPlan::cleanedName(entry.name)));
    }
    fetchRanges();
}

void LibraryDelta::fetchRanges()
{
    chosen = plan.fetched;
    std::sort(chosen.begin(), chosen.end(), [this](std::size_t a, std::size_t b) {
        return index.entries[a].offset < index.entries[b].offset;
    });
    std::vector<Range> planned;
    for (const std::size_t i : chosen) {
        const archive::LibraryIndexEntry &entry = index.entries[i];
        if (!planned.empty()
            && planned.back().start + planned.back().length + kMergeGapBytes >= entry.offset) {
            planned.back().length = entry.offset + entry.span - planned.back().start;
            continue;
        }
        Range range;
        range.start = entry.offset;
        range.length = entry.span;
        planned.push_back(range);
    }
    std::uint64_t at = 0;
    for (Range &range : planned) {
        range.deltaOffset = at;
        at += range.length;
    }
    plannedBytes = static_cast<qint64>(at);
    delta.setFileName(
        localPath(downloadDir + QLatin1Char('\\') + deltaName() + QStringLiteral(".part")));
    if (!delta.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return end(
            Outcome::WholeArchive,
            QStringLiteral("%1 cannot be written: %2").arg(deltaName(), delta.errorString()));
    ranges = std::move(planned);
    rangesLeft = static_cast<int>(ranges.size());
    setuplog::write(QStringLiteral("library update: %1 bytes in %2 ranges")
                        .arg(setuplog::number(plannedBytes))
                        .arg(ranges.size()));
    if (ranges.empty())
        return finishDelta();
    for (Range &range : ranges) {
        range.reply = get(archiveUrl,
                          QByteArray::number(qulonglong(range.start)) + '-'
                              + QByteArray::number(qulonglong(range.start + range.length - 1)));
        Range *kept = &range;
        connect(range.reply, &QNetworkReply::metaDataChanged, this, [this, kept] {
            if (kept->reply && !answersRange(kept->reply, kept->start, kept->length))
                kept->reply->abort();
        });
        connect(range.reply, &QNetworkReply::readyRead, this, [this, kept] { readRange(*kept); });
        connect(range.reply, &QNetworkReply::finished, this, [this, kept] { rangeEnded(*kept); });
    }
}

void LibraryDelta::readRange(Range &range)
{
    if (!running || !range.reply)
        return;
    const QByteArray bytes = range.reply->readAll();
    if (range.written + static_cast<std::uint64_t>(bytes.size()) > range.length)
        return end(Outcome::WholeArchive,
                   QStringLiteral("the server sends more of %1 than asked")
                       .arg(pluginlayout::archiveName()));
    if (!delta.seek(static_cast<qint64>(range.deltaOffset + range.written))
        || delta.write(bytes) != bytes.size())
        return end(
            Outcome::WholeArchive,
            QStringLiteral("%1 cannot be written: %2").arg(deltaName(), delta.errorString()));
    range.written += static_cast<std::uint64_t>(bytes.size());
    fetchedBytes += bytes.size();
    emit progress(fetchedBytes, plannedBytes);
}

void LibraryDelta::rangeEnded(Range &range)
{
    if (!range.reply)
        return;
    readRange(range);
    QNetworkReply *reply = range.reply;
    range.reply = nullptr;
    reply->deleteLater();
    if (!running)
        return;
    if (reply->error() != QNetworkReply::NoError || range.written != range.length)
        return end(Outcome::WholeArchive,
                   QStringLiteral("a range of %1 did not arrive whole: %2")
                       .arg(pluginlayout::archiveName(), reply->errorString()));
    if (--rangesLeft == 0)
        finishDelta();
}

void LibraryDelta::finishDelta()
{
    // Where each chosen entry's local header lies in the delta.
    std::vector<std::uint64_t> moved;
    std::size_t next = 0;
    for (const std::size_t i : chosen) {
        const std::uint64_t offset = index.entries[i].offset;
        while (ranges[next].start + ranges[next].length <= offset)
            ++next;
        moved.push_back(ranges[next].deltaOffset + (offset - ranges[next].start));
    }
    const std::string directory =
        tail.directoryFor(chosen, moved, static_cast<std::uint64_t>(plannedBytes));
    const QByteArray directoryBytes = QByteArray::fromStdString(directory);
    if (chosen.size() > 0xFFFF || !delta.seek(plannedBytes)
        || delta.write(directoryBytes) != directoryBytes.size() || !delta.flush())
        return end(
            Outcome::WholeArchive,
            QStringLiteral("%1 cannot be written: %2").arg(deltaName(), delta.errorString()));
    delta.close();
    const QString finalPath = localPath(downloadDir + QLatin1Char('\\') + deltaName());
    QFile::remove(finalPath);
    if (!saveBeside(indexName(), indexText) || !saveBeside(indexSignatureName(), indexSignature)
        || !saveBeside(pluginlayout::archiveName() + QStringLiteral(".minisig"), archiveSignature)
        || !QFile::rename(delta.fileName(), finalPath))
        return end(Outcome::WholeArchive,
                   QStringLiteral("%1 cannot be saved in %2").arg(deltaName(), downloadDir));
    end(Outcome::Fetched, finalPath);
}

bool LibraryDelta::saveBeside(const QString &name, const QByteArray &bytes)
{
    QFile file(localPath(downloadDir + QLatin1Char('\\') + name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size() && file.flush();
}

void LibraryDelta::cancel()
{
    if (!running)
        return;
    running = false;
    QList<QNetworkReply *> replies = {indexReply, indexSignatureReply, tailReply};
    for (Range &range : ranges)
        replies.append(range.reply);
    for (QNetworkReply *reply : replies) {
        if (reply) {
            reply->disconnect(this);
            // A reply that has finished is not aborted: Qt would report its end once more.
            if (reply->isRunning())
                reply->abort();
            reply->deleteLater();
        }
    }
    if (delta.isOpen()) {
        delta.close();
        delta.remove();
    }
}

void LibraryDelta::end(Outcome outcome, const QString &why)
{
    if (!running)
        return;
    cancel();
    // A whole archive that comes with a verified index keeps it, for the next update.
    if (outcome == Outcome::WholeArchive && indexVerified)
        saveBeside(indexName(), indexText) && saveBeside(indexSignatureName(), indexSignature);
    setuplog::write(QStringLiteral("library update: %1").arg(why));
    emit finished(outcome, why);
}
