#include "resumedecision.h"

#include <QRegularExpression>

namespace {

constexpr int kPartialContent = 206;
constexpr int kRangeNotSatisfiable = 416;

QByteArray validatorOf(const AnswerHead &answer)
{
    // The ETag names one version of the file exactly; the date is what is left without one.
    return answer.etag.isEmpty() ? answer.lastModified : answer.etag;
}

struct ContentRange
{
    bool valid = false;
    qint64 first = 0;
    qint64 last = 0;
    qint64 total = -1; // "*": the server does not know
};

ContentRange parseContentRange(const QByteArray &header)
{
    static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+|\\*)$"));
    const QRegularExpressionMatch match = range.match(QString::fromLatin1(header.trimmed()));
    ContentRange parsed;
    if (!match.hasMatch())
        return parsed;
    bool firstOk = false;
    bool lastOk = false;
    parsed.first = match.captured(1).toLongLong(&firstOk);
    parsed.last = match.captured(2).toLongLong(&lastOk);
    bool totalOk = true;
    if (match.captured(3) != QLatin1String("*"))
        parsed.total = match.captured(3).toLongLong(&totalOk);
    parsed.valid = firstOk && lastOk && totalOk && parsed.first <= parsed.last
        && (parsed.total < 0 || parsed.last < parsed.total);
    return parsed;
}

} // namespace

ResumeDecision::ResumeDecision(Action action, qint64 from, qint64 total, const AnswerHead &answer)
    : chosen(action)
    , offset(from)
    , length(total)
    , describes(answer.status == 200 || answer.status == kPartialContent)
    , serverValidator(validatorOf(answer))
{
}

ResumeDecision ResumeDecision::refused(const AnswerHead &answer, const QString &reason)
{
    ResumeDecision decision(Action::Refuse, 0, -1, answer);
    decision.describes = false;
    decision.why = reason;
    return decision;
}

ResumeDecision ResumeDecision::decide(const KeptBody &kept, const AnswerHead &answer)
{
    // Without a range asked for, whatever comes is the body from its start (an error page
    // included: its status ends the transfer, not this).
    if (kept.bytes <= 0
        || (answer.status != kPartialContent && answer.status != kRangeNotSatisfiable))
        return ResumeDecision(Action::StartOver, 0, answer.contentLength, answer);
    if (answer.status == kRangeNotSatisfiable)
        return refused(answer,
                       QStringLiteral("the server has no byte %1 of the file").arg(kept.bytes));

    const ContentRange range = parseContentRange(answer.contentRange);
    if (!range.valid)
        return refused(answer,
                       QStringLiteral("the server sent part of the file without saying which "
                                      "part (Content-Range \"%1\")")
                           .arg(QString::fromLatin1(answer.contentRange.left(80))));
    // The whole file, sent as a part of itself: as good as a 200.
    const bool whole = range.first == 0 && range.total >= 0 && range.last == range.total - 1
        && (answer.contentLength < 0 || answer.contentLength == range.total);
    if (whole)
        return ResumeDecision(Action::StartOver, 0, range.total, answer);
    if (range.first != kept.bytes)
        return refused(answer,
                       QStringLiteral("the server sent the file from byte %1, not from byte %2")
                           .arg(range.first)
                           .arg(kept.bytes));
    const QByteArray validator = validatorOf(answer);
    // If-Range asked for the rest of this very file; a server that ignores it may send the rest
    // of another.
    if (!kept.validator.isEmpty() && !validator.isEmpty() && validator != kept.validator)
        return refused(answer,
                       QStringLiteral("the file changed on the server (%1, where %2 was kept)")
                           .arg(QString::fromLatin1(validator.left(80)),
                                QString::fromLatin1(kept.validator.left(80))));
    const qint64 byLength = answer.contentLength >= 0 ? kept.bytes + answer.contentLength : -1;
    if (range.total >= 0 && byLength >= 0 && range.total != byLength)
        return refused(answer,
                       QStringLiteral("the server's part of the file does not run to its end "
                                      "(%1 bytes from byte %2 of %3)")
                           .arg(answer.contentLength)
                           .arg(kept.bytes)
                           .arg(range.total));
    const qint64 total = range.total >= 0 ? range.total : byLength;
    if (kept.total >= 0 && total >= 0 && total != kept.total)
        return refused(answer,
                       QStringLiteral("the file on the server is %1 bytes long, not %2 as kept")
                           .arg(total)
                           .arg(kept.total));
    return ResumeDecision(Action::ContinueFrom, kept.bytes, total, answer);
}
