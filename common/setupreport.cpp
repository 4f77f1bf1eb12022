/*
 * Collects failures and notes, and logs each in English at the moment it is added; summary() later
 * words the same phrases in the window's language.
 */
#include "setupreport.h"

#include "setuplog.h"

namespace {

Phrase line(const Phrase &what, const Phrase &why)
{
    // Both parts stay phrases inside the new one, so each is still translated when it is shown.
    return Phrase::translate("Phrase", "%1: %2").arg(what).arg(why);
}

} // namespace

void SetupReport::fail(const Phrase &what, const Phrase &why)
{
    failures.append(line(what, why));
    setuplog::write(QStringLiteral("failed: ") + failures.last().english());
}

void SetupReport::note(const Phrase &what, const Phrase &why)
{
    notes.append(line(what, why));
    setuplog::write(QStringLiteral("note: ") + notes.last().english());
}

QString SetupReport::summary() const
{
    QStringList lines;
    for (const Phrase &line : failures + notes)
        lines.append(line.shown());
    return lines.join(QLatin1Char('\n'));
}
