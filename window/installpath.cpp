#include "installpath.h"

#include "hosts/pluginlayout.h"
#include "window/pagelayout.h"
#include "window/setupsession.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

installPath::installPath(const QString &label, QWidget *parent)
    : QWidget(parent)
    , label(label)
{
    auto *layout = new QHBoxLayout(this);
    setObjectName(QStringLiteral("INSTALLPATHWIDGET"));
    layout->setContentsMargins(0, 0, 0, 0);

    checkBox = new QCheckBox(pluginlayout::shownLabel(label).shown(), this);
    checkBox->setMinimumWidth(50);
    connect(checkBox, &QCheckBox::stateChanged, this, &installPath::onState);
    layout->addWidget(checkBox, 0);

    pathEdit = new QLineEdit(this);
    layout->addWidget(pathEdit, 2);
    pagelayout::fixRowHeights(checkBox, pathEdit);

    browseButton = new QPushButton(QStringLiteral("..."), this);
    connect(browseButton, &QPushButton::clicked, this, &installPath::onSelectDir);
    // No vertical padding: the sheet's 5 pixels above and below leave a 20-pixel button no room
    // for its text.
    browseButton->setStyleSheet(
        QStringLiteral("min-width: 30px; padding-top: 0px; padding-bottom: 0px;"));
    browseButton->setFixedHeight(20);
    layout->addWidget(browseButton, 0);
    pagelayout::nameRow(label, pathEdit, browseButton);
}

void installPath::onSelectDir()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Select install directory"),
                                                             QString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return;
    pathEdit->setText(chosen);
    if (session)
        session->installSelection[label].second = QDir(chosen);
}

void installPath::onState()
{
    const bool on = checkBox->isChecked();
    pathEdit->setEnabled(on);
    browseButton->setEnabled(on);
    if (!on)
        emit onSetOff();
}
