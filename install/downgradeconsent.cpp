#include "downgradeconsent.h"

#include <QMutexLocker>

void DowngradeConsent::allowAll()
{
    QMutexLocker lock(&mutex);
    all = true;
}

void DowngradeConsent::allow(const QString &label)
{
    QMutexLocker lock(&mutex);
    if (!allowed.contains(label))
        allowed.append(label);
}

bool DowngradeConsent::allows(const QString &label) const
{
    QMutexLocker lock(&mutex);
    return all || allowed.contains(label);
}

void DowngradeConsent::noteKept(const QString &label)
{
    QMutexLocker lock(&mutex);
    keptRows.append(label);
}

QStringList DowngradeConsent::kept() const
{
    QMutexLocker lock(&mutex);
    return keptRows;
}

void DowngradeConsent::noteOlderBeforeBody(const OlderDownload &older)
{
    QMutexLocker lock(&mutex);
    olderWithoutBody.insert(older.label, older);
}

std::optional<OlderDownload> DowngradeConsent::olderBeforeBody(const QString &label) const
{
    QMutexLocker lock(&mutex);
    const auto found = olderWithoutBody.constFind(label);
    if (found == olderWithoutBody.cend())
        return std::nullopt;
    return *found;
}
