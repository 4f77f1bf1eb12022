#include "endpage.h"

#include "pagelayout.h"
#include "window/setupsession.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

endPage::endPage(SetupSession &session, QWidget *parent)
    : QWidget(parent)
    , session(session)
{
    auto *layout = new QVBoxLayout;
    layout->addSpacerItem(pagelayout::verticalSpacer());

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    auto *exitButton = new QPushButton(tr("Exit"));
    if (session.versionGiven) {
        buttons->addWidget(exitButton);
        buttons->addSpacerItem(pagelayout::horizontalSpacer());
        auto *startButton = new QPushButton(tr("Start 3dsMax"));
        buttons->addWidget(startButton);
        connect(exitButton, &QPushButton::clicked, &session, &SetupSession::exitRequested);
        connect(startButton, &QPushButton::clicked, &session, &SetupSession::closeRequested);
    } else {
        buttons->addSpacerItem(pagelayout::horizontalSpacer());
        buttons->addWidget(exitButton);
        connect(exitButton, &QPushButton::clicked, &session, &SetupSession::closeRequested);
    }
    buttons->addSpacing(20);
    layout->addLayout(buttons, 0);
    setLayout(layout);
    // What was done, for a screen reader: the focus takes it to the Exit button first.
    setAccessibleName(session.outcome.headline);
    setAccessibleDescription(session.outcome.details);
    exitButton->setAccessibleDescription(session.outcome.spoken());
    pagelayout::setKeyboardPath(this, exitButton, exitButton);
}
