#include "endpage.h"

#include "app/brixellesetupdlg.h"
#include "pagelayout.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

endPage::endPage(BrixelleSetupDlg *window)
    : QWidget(window)
    , window(window)
{
    auto *layout = new QVBoxLayout;
    layout->addSpacerItem(pagelayout::verticalSpacer());

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    auto *exitButton = new QPushButton(QStringLiteral("Exit"));
    if (window->versionGiven) {
        buttons->addWidget(exitButton);
        buttons->addSpacerItem(pagelayout::horizontalSpacer());
        auto *startButton = new QPushButton(QStringLiteral("Start 3dsMax"));
        buttons->addWidget(startButton);
        connect(exitButton, &QPushButton::clicked, window, &QWidget::close);
        connect(startButton, &QPushButton::clicked, window, &BrixelleSetupDlg::onClose);
    } else {
        buttons->addSpacerItem(pagelayout::horizontalSpacer());
        buttons->addWidget(exitButton);
        connect(exitButton, &QPushButton::clicked, window, &BrixelleSetupDlg::onClose);
    }
    buttons->addSpacing(20);
    layout->addLayout(buttons, 0);
    setLayout(layout);
}
