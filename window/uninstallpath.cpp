#include "uninstallpath.h"

#include "window/pagelayout.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

unInstallPath::unInstallPath(const QString &label, QWidget *page)
    : QWidget(page)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setObjectName(QStringLiteral("UNINSTALLPATHWIDGET"));

    checkBox = new QCheckBox(label, this);
    checkBox->setMinimumWidth(50);
    layout->addWidget(checkBox, 0);

    pathEdit = new QLineEdit(this);
    pathEdit->setEnabled(false);
    layout->addWidget(pathEdit, 2);
    pagelayout::fixRowHeights(checkBox, pathEdit);

    browseButton = new QPushButton(QStringLiteral("..."), this);
    browseButton->setEnabled(false);
    // No vertical padding: the sheet's 5 pixels above and below leave a 20-pixel button no room
    // for its text.
    browseButton->setStyleSheet(
        QStringLiteral("min-width: 30px; padding-top: 0px; padding-bottom: 0px;"));
    browseButton->setFixedHeight(20);
    layout->addWidget(browseButton, 0);
    pagelayout::nameRow(label, pathEdit, browseButton);

    connect(checkBox, &QCheckBox::stateChanged, this, &unInstallPath::onState);
}

void unInstallPath::onState(int state)
{
    if (state == Qt::Unchecked)
        emit onSetOff();
}
