#include "setupreport.h"

void SetupReport::fail(const QString &what, const QString &why)
{
    failures.append(QStringLiteral("%1: %2").arg(what, why));
}

void SetupReport::note(const QString &what, const QString &why)
{
    notes.append(QStringLiteral("%1: %2").arg(what, why));
}

QString SetupReport::summary() const
{
    return (failures + notes).join(QLatin1Char('\n'));
}
