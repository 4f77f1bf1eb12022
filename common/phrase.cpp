/*
 * Keeps a text as a pattern with its fillers and puts it together only when it is read. english()
 * and shown() both go through render(), which picks the source or its translation and replaces the
 * placeholders, rendering filler phrases in the same language. arg() returns a filled copy and
 * leaves the original as it was.
 */
#include "phrase.h"

#include "setuplog.h"

#include <QCoreApplication>
#include <QLocale>

Phrase::Phrase(const QString &verbatim)
    : text(verbatim)
{
}

// Only the two pointers are kept, so both strings must outlive the phrase and its copies, as
// literals do.
Phrase Phrase::translate(const char *context, const char *source)
{
    Phrase phrase(QString::fromUtf8(source));
    phrase.context = context;
    phrase.source = source;
    return phrase;
}

Phrase Phrase::arg(const Phrase &value) const
{
    Phrase filled(*this);
    // Position decides: the first filler belongs to %1, the second to %2, whichever numbers the
    // pattern holds.
    filled.fillers.append(value);
    return filled;
}

Phrase Phrase::arg(qlonglong value) const
{
    // This filler has no text of its own; the phrase around it formats the number, as only the
    // placeholder tells whether to group it.
    Phrase filler;
    filler.number = value;
    return arg(filler);
}

QString Phrase::english() const
{
    return render(false);
}

QString Phrase::shown() const
{
    return render(true);
}

QString Phrase::render(bool translated) const
{
    const QString pattern =
        translated && context ? QCoreApplication::translate(context, source) : text;
    if (fillers.isEmpty())
        return pattern;
    // One pass over the pattern, so that a filler's own "%1" is never filled again.
    QString result;
    result.reserve(pattern.size() + 32);
    for (int i = 0; i < pattern.size(); ++i) {
        // A placeholder has one digit from 1 to 9, so "%12" is %1 followed by a 2. For "%L1" the
        // digit lies two places on, otherwise one.
        const bool localised = pattern[i] == QLatin1Char('%') && i + 2 < pattern.size()
            && pattern[i + 1] == QLatin1Char('L') && pattern[i + 2].isDigit();
        const int digit = localised ? i + 2 : i + 1;
        if (pattern[i] != QLatin1Char('%') || digit >= pattern.size() || !pattern[digit].isDigit()
            || pattern[digit] == QLatin1Char('0')) {
            result += pattern[i];
            continue;
        }
        const int index = pattern[digit].digitValue() - 1;
        // A placeholder without a filler stays as written: "%3" with two fillers prints "%3".
        if (index >= fillers.size()) {
            result += pattern.midRef(i, digit - i + 1);
        } else if (const Phrase &filler = fillers[index]; filler.number) {
            // The log keeps one form for scripts whatever the language: grouped the English way.
            if (!localised)
                result += QString::number(*filler.number);
            else
                result += translated ? QLocale().toString(*filler.number)
                                     : setuplog::number(*filler.number);
        } else {
            result += filler.render(translated);
        }
        // Continues from the digit, which the loop's own step then passes.
        i = digit;
    }
    return result;
}

QStringList inEnglish(const QList<Phrase> &phrases)
{
    QStringList lines;
    for (const Phrase &phrase : phrases)
        lines.append(phrase.english());
    return lines;
}

Phrase withReason(const Phrase &text, const QString &reason)
{
    return reason.isEmpty() ? text
                            : Phrase::translate("Phrase", "%1: %2").arg(text).arg(Phrase(reason));
}
