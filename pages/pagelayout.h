#pragma once

#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>

// Building blocks that every page of the setup window shares.
namespace pagelayout {

inline QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

inline QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

inline QString titleStyle()
{
    return QStringLiteral("QLabel { background-color:transparent; font-size: 16px; }");
}

} // namespace pagelayout
