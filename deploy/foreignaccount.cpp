#include "foreignaccount.h"

#include "platform/account.h"

namespace foreignaccount {

QString problem()
{
    const auto elevation = platform::foreignElevation();
    if (!elevation)
        return QString();
    const QString account = QString::fromStdU16String(elevation->account);
    return QStringLiteral("This setup runs as %1, but %2 is signed in to Windows. What it records "
                          "for one user would go to the profile of %1, where the 3ds Max of %2 "
                          "does not look.")
        .arg(account, QString::fromStdU16String(elevation->sessionUser));
}

QString sessionUser()
{
    const auto elevation = platform::foreignElevation();
    return elevation ? QString::fromStdU16String(elevation->sessionUser) : QString();
}

} // namespace foreignaccount
