#include "uninstallpage.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "uninstall/uninstallworker.h"
#include "uninstallpath.h"
#include "window/pagelayout.h"
#include "window/setupsession.h"
#include "window/stagepicture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kRowName = QStringLiteral("UNINSTALLPATHWIDGET");

QList<unInstallPath *> rowsOf(QLayout *layout)
{
    QList<unInstallPath *> rows;
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (widget && widget->objectName() == kRowName)
            rows.append(qobject_cast<unInstallPath *>(widget));
    }
    return rows;
}
} // namespace

unInstallPage::unInstallPage(SetupSession &session, QWidget *parent)
    : QWidget(parent)
    , session(session)
{
    emit session.pictureRequested(stagepicture::path(QStringLiteral("uninstall")));

    auto *layout = new QVBoxLayout(this);
    pagelayout::addTitle(layout, tr("Please select versions to uninstall"));

    auto *container = new QWidget(this);
    rowsLayout = new QVBoxLayout(container);
    allBox = new QCheckBox(tr("Uninstall all"));
    rowsLayout->addWidget(allBox);
    rowsLayout->addSpacing(10);
    for (auto host = session.hosts.cbegin(); host != session.hosts.cend(); ++host) {
        const QString recorded =
            readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(host.key()),
                          pluginlayout::installDirValue());
        if (recorded.isEmpty())
            continue;
        auto *row = new unInstallPath(host.key(), this);
        connect(row, &unInstallPath::onSetOff, this, &unInstallPage::setAllOff);
        row->pathEdit->setText(recorded);
        row->checkBox->setChecked(true);
        rowsLayout->addWidget(row);
    }
    rowsLayout->addSpacing(10);
    pluginLibraries = new QCheckBox(tr("Delete Brixelle libraries"));
    userLibraries = new QCheckBox(tr("Delete User libraries"));
    tempFiles = new QCheckBox(tr("Delete temp files"));
    for (QCheckBox *option : {pluginLibraries, userLibraries, tempFiles}) {
        rowsLayout->addWidget(option);
        connect(option, &QCheckBox::stateChanged, this, &unInstallPage::onState);
    }
    connect(allBox, &QCheckBox::stateChanged, this, &unInstallPage::onAllclicked);

    layout->addWidget(pagelayout::scrollingRows(container), 1);
    layout->addSpacerItem(pagelayout::verticalSpacer());

    QPushButton *uninstall = pagelayout::addBackAndAction(layout, session, tr("Uninstall"));
    connect(uninstall, &QPushButton::clicked, this, &unInstallPage::onUnInstall);
    const QList<unInstallPath *> rows = rowsOf(rowsLayout);
    pagelayout::setKeyboardPath(
        this, uninstall, rows.isEmpty() ? static_cast<QWidget *>(allBox) : rows.first()->checkBox);

    guard = true;
}

void unInstallPage::onState(int state)
{
    if (state == Qt::Unchecked)
        setAllOff();
}

void unInstallPage::setAllOff()
{
    guard = false;
    allBox->setChecked(false);
    guard = true;
}

void unInstallPage::onAllclicked()
{
    if (!guard)
        return;
    const bool all = allBox->isChecked();
    for (unInstallPath *row : rowsOf(rowsLayout))
        row->checkBox->setChecked(all);
    for (QCheckBox *option : {pluginLibraries, userLibraries, tempFiles})
        option->setChecked(all);
}

void unInstallPage::onUnInstall()
{
    UninstallChoice choice;
    for (unInstallPath *row : rowsOf(rowsLayout))
        choice.versions.append(
            {row->checkBox->text(), row->checkBox->isChecked(), row->pathEdit->text()});
    choice.uninstallAll = allBox->isChecked();
    choice.pluginLibraries = pluginLibraries->isChecked();
    choice.userLibraries = userLibraries->isChecked();
    choice.tempFiles = tempFiles->isChecked();
    emit session.uninstallRequested(choice);
}
