#include "installpage.h"

#include "archive/archiveentry.h"
#include "archive/portablename.h"
#include "common/localpath.h"
#include "common/userhome.h"
#include "download/librarydelta.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "install/installdefaults.h"
#include "install/localcopies.h"
#include "installpath.h"
#include "window/boxtitle.h"
#include "window/downloadmanager.h"
#include "window/pagelayout.h"
#include "window/setupsession.h"
#include "window/stagepicture.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {
const QString kRowName = QStringLiteral("INSTALLPATHWIDGET");

installPath *rowAt(QLayout *layout, int index)
{
    QWidget *widget = layout->itemAt(index)->widget();
    if (!widget || widget->objectName() != kRowName)
        return nullptr;
    return qobject_cast<installPath *>(widget);
}
} // namespace

installPage::installPage(SetupSession &session, QWidget *parent)
    : QWidget(parent)
    , session(session)
{
    emit session.pictureRequested(stagepicture::path(QStringLiteral("install")));

    auto *layout = new QVBoxLayout(this);
    pagelayout::addTitle(layout, tr("Please select 3ds max versions to install"));

    auto *container = new QWidget(this);
    rowsLayout = new QVBoxLayout;
    allBox = new QCheckBox(tr("Install all"));
    connect(allBox, &QCheckBox::stateChanged, this, &installPage::onAllclicked);
    rowsLayout->addWidget(allBox);
    rowsLayout->addSpacing(10);

    session.installSelection.clear();
    for (auto host = session.hosts.cbegin(); host != session.hosts.cend(); ++host) {
        const QString &label = host.key();
        auto *row = new installPath(label, this);
        row->session = &session;
        connect(row, &installPath::onSetOff, this, &installPage::setAllOff);
        // Versions installed before are ticked again, into the same directory.
        const bool recorded = !pluginrecord::pluginDirectory(label).isEmpty();
        row->pathEdit->setText(installdefaults::pluginDirectory(label, host.value()));
        row->checkBox->setChecked(recorded);
        session.installSelection[label] =
            qMakePair(recorded, QDir(localPath(row->pathEdit->text())));
        row->pathEdit->setEnabled(row->checkBox->isChecked());
        row->browseButton->setEnabled(row->checkBox->isChecked());
        rowsLayout->addWidget(row, 0);
    }
    rowsLayout->addSpacing(20);

    auto *library = new installPath(pluginlayout::libraryLabel(), this);
    library->session = &session;
    connect(library, &installPath::onSetOff, this, &installPage::setAllOff);
    library->checkBox->setChecked(true);
    library->checkBox->setStyleSheet(
        QStringLiteral("QCheckBox::indicator {background-color: transparent;}"));
    library->pathEdit->setText(installdefaults::libraryDirectory(session.forAllUsers));
    session.installSelection[pluginlayout::libraryLabel()] =
        qMakePair(true, QDir(localPath(library->pathEdit->text())));
    rowsLayout->addWidget(library, 0);

    container->setLayout(rowsLayout);
    layout->addWidget(pagelayout::scrollingRows(container), 1);
    layout->addSpacerItem(pagelayout::verticalSpacer());

    QPushButton *install = pagelayout::addBackAndAction(layout, session, tr("Install"));
    connect(install, &QPushButton::clicked, this, &installPage::onDownload);
    // Choosing the versions comes first: Space ticks them all.
    pagelayout::setKeyboardPath(this, install, allBox);
    // While a round installs, the page stays enabled for its download dialog, but what the
    // round installs cannot be changed; Install then brings the running dialog back.
    connect(&session, &SetupSession::workingChanged, this, &installPage::lockChoices);
    lockChoices(session.isWorking());

    guard = true;
}

void installPage::lockChoices(bool locked)
{
    allBox->setEnabled(!locked);
    for (int i = 0; i < rowsLayout->count(); ++i) {
        if (installPath *row = rowAt(rowsLayout, i))
            row->setEnabled(!locked);
    }
}

void installPage::setAllOff()
{
    guard = false;
    allBox->setChecked(false);
    guard = true;
}

void installPage::onAllclicked()
{
    if (!guard)
        return;
    for (int i = 0; i < rowsLayout->count(); ++i) {
        installPath *row = rowAt(rowsLayout, i);
        if (row && row->label != pluginlayout::libraryLabel())
            row->checkBox->setChecked(allBox->isChecked());
    }
}

void installPage::onDownload()
{
    // A dialog whose downloads still run comes back rather than a second set starting over it;
    // one whose round has ended has nothing more to give.
    if (activeDialog && activeDialog->isDownloading()) {
        activeDialog->exec();
        return;
    }
    if (activeDialog)
        activeDialog->deleteLater();

    QList<installPath *> chosen;
    for (int i = 0; i < rowsLayout->count(); ++i) {
        installPath *row = rowAt(rowsLayout, i);
        if (!row || !row->checkBox->isChecked())
            continue;
        const Phrase problem = installdefaults::directoryProblem(row->label, row->pathEdit->text());
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, boxTitle(), problem.shown());
            return;
        }
        chosen.append(row);
    }

    auto *dialog = new DownloadManager(this);
    activeDialog = dialog;
    // Connected first: the installation must know what the user cancelled.
    connect(dialog, &DownloadManager::finished, &session, [this, dialog] {
        session.cancelledDownloads = dialog->cancelledFiles();
        emit session.installRequested();
    });
    connect(dialog, &DownloadManager::downloaded, &session, [this](const QString &path) {
        const QString name = QFileInfo(path).fileName();
        if (name == pluginlayout::archiveName() || name == LibraryDelta::deltaName())
            emit session.libraryArrived();
    });

    const QString base = installdefaults::downloadBaseAddress();
    for (int i = 0; i < rowsLayout->count(); ++i) {
        installPath *row = rowAt(rowsLayout, i);
        if (!row)
            continue;
        const QString &label = row->label;
        session.installSelection[label].first = chosen.contains(row);
        session.installSelection[label].second = QDir(localPath(row->pathEdit->text().trimmed()));
        if (!chosen.contains(row))
            continue;
        if (label != pluginlayout::libraryLabel())
            dialog->requestDownload(QUrl(base + pluginlayout::modulePathOnServer(label)));
        else {
            dialog->setLibraryDirectory(session.installSelection[label].second.absolutePath());
            dialog->requestDownload(QUrl(base + pluginlayout::archiveName()));
        }
    }

    // Asked on this thread while the dialog runs, and gone with it.
    auto copies = std::make_shared<LocalCopies>(session.installSelection,
                                                LocalCopies::Purpose::Install, session.forAllUsers);
    dialog->decideBodyWith([copies](const QString &name, const QByteArray &signature) {
        return copies->decide(name, signature);
    });
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dialog->move((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2);
    dialog->exec();
}
