#include "setupreport.h"

#include "setuplog.h"

void SetupReport::fail(const QString &what, const QString &why)
{
    failures.append(QStringLiteral("%1: %2").arg(what, why));
    setuplog::write(QStringLiteral("failed: ") + failures.last());
}

void SetupReport::note(const QString &what, const QString &why)
{
    notes.append(QStringLiteral("%1: %2").arg(what, why));
    setuplog::write(QStringLiteral("note: ") + notes.last());
}

QString SetupReport::summary() const
{
    return (failures + notes).join(QLatin1Char('\n'));
}

QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}
