#pragma once

#include <QByteArray>
#include <QString>

// What is at hand of a body before its answer comes: the bytes already on disk, asked for again
// from there on, and what was recorded of the file they belong to.
struct KeptBody
{
    qint64 bytes = 0; // 0: nothing kept, the whole body was asked for
    QByteArray validator; // the server's ETag or Last-Modified for them; empty when unknown
    qint64 total = -1; // the whole body's length recorded with them; -1 when unknown
};

// What a server's answer says of the body it carries.
struct AnswerHead
{
    int status = 0;
    QByteArray contentRange;
    qint64 contentLength = -1; // -1 when the answer gives none
    QByteArray etag;
    QByteArray lastModified;
};

// How the body of one answer joins what is kept: it continues the kept bytes, it is the whole
// body from its first byte, or it cannot be used with them at all.
class ResumeDecision
{
public:
    enum class Action {
        ContinueFrom, // the answer holds the bytes from `from()` on; the kept ones stay
        StartOver, // the answer holds the whole body; the kept bytes go
        Refuse, // the answer fits neither; the kept bytes go and the body is asked for whole
    };

    static ResumeDecision decide(const KeptBody &kept, const AnswerHead &answer);

    Action action() const { return chosen; }
    // The offset of the answer's first byte in the body.
    qint64 from() const { return offset; }
    // The whole body's length; -1 when the answer does not tell it.
    qint64 total() const { return length; }
    // What to record beside the body: only an answer that carries the file describes it.
    bool describesFile() const { return describes; }
    QByteArray validator() const { return serverValidator; }
    // Whether a later run could resume this body: the file is named and its length known.
    bool keepable() const { return describes && !serverValidator.isEmpty() && length >= 0; }
    // Why the answer was refused, in the log's words; empty otherwise.
    QString reason() const { return why; }

private:
    ResumeDecision(Action action, qint64 from, qint64 total, const AnswerHead &answer);
    static ResumeDecision refused(const AnswerHead &answer, const QString &reason);

    Action chosen;
    qint64 offset;
    qint64 length;
    bool describes;
    QByteArray serverValidator;
    QString why;
};
