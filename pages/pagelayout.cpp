#include "pagelayout.h"

#include "common/setupsession.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace pagelayout {

QSpacerItem *horizontalSpacer()
{
    // Takes up free width but claims no extra height; the 5 pixels are only the preferred size.
    // The layout that receives the item owns it.
    return new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

void addTitle(QVBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text);
    title->setStyleSheet(
        QStringLiteral("QLabel { background-color:transparent; font-size: 16px; }"));
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addSpacing(10);
}

QPushButton *addBackAndAction(QVBoxLayout *layout, SetupSession &session, const QString &action)
{
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    auto *back = new QPushButton(QStringLiteral("Back"));
    QObject::connect(back, &QPushButton::clicked, &session,
                     [&session] { emit session.pageRequested(SetupSession::StartPage); });
    back->setEnabled(!session.isWorking());
    QObject::connect(&session, &SetupSession::workingChanged, back,
                     [back](bool working) { back->setEnabled(!working); });
    buttons->addWidget(back);
    buttons->addSpacerItem(horizontalSpacer());
    auto *actionButton = new QPushButton(action);
    buttons->addWidget(actionButton);
    buttons->addSpacing(20);
    layout->addLayout(buttons, 0);
    return actionButton;
}

QScrollArea *scrollingRows(QWidget *rows)
{
    auto *area = new QScrollArea;
    area->setWidget(rows);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return area;
}

void fixRowHeights(QCheckBox *box, QLineEdit *field)
{
    box->setFixedHeight(16);
    field->setFixedHeight(23);
}

} // namespace pagelayout
