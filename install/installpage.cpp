#include "installpage.h"

#include "app/backgroundwidget.h"
#include "app/brixellesetupdlg.h"
#include "download/downloadmanager.h"
#include "hosts/localpath.h"
#include "hosts/registrystrings.h"
#include "installpath.h"
#include "pages/pagelayout.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
const QString kRowName = QStringLiteral("INSTALLPATHWIDGET");
const QString kLibrary = QStringLiteral("Library");

installPath *rowAt(QLayout *layout, int index)
{
    QWidget *widget = layout->itemAt(index)->widget();
    if (!widget || widget->objectName() != kRowName)
        return nullptr;
    return qobject_cast<installPath *>(widget);
}
} // namespace

installPage::installPage(BrixelleSetupDlg *window)
    : QWidget(window)
    , window(window)
{
    window->background->setPicture(QStringLiteral(":/rc/images/install.png"));

    auto *layout = new QVBoxLayout(this);
    pagelayout::addTitle(layout, QStringLiteral("Please select 3ds max versions to install"));

    auto *container = new QWidget(this);
    rowsLayout = new QVBoxLayout;
    allBox = new QCheckBox(QStringLiteral("Install all"));
    connect(allBox, &QCheckBox::stateChanged, this, &installPage::onAllclicked);
    rowsLayout->addWidget(allBox);
    rowsLayout->addSpacing(10);

    window->installSelection.clear();
    for (auto host = window->hosts.cbegin(); host != window->hosts.cend(); ++host) {
        const QString &label = host.key();
        auto *row = new installPath(label, this);
        row->window = window;
        connect(row, &installPath::onSetOff, this, &installPage::setAllOff);
        const QString recorded = readRegString(RegistryRoot::CurrentUser, pluginVersionKey(label),
                                               QStringLiteral("Installdir"));
        if (!recorded.isEmpty()) {
            row->pathEdit->setText(recorded);
            row->checkBox->setChecked(true);
            window->installSelection[label] =
                qMakePair(true, QDir(localPath(row->pathEdit->text())));
        } else {
            const QString plugins = host.value().absolutePath() + QStringLiteral("\\plugins/");
            row->pathEdit->setText(QDir(localPath(plugins)).absolutePath());
            window->installSelection[label].first = false;
            row->checkBox->setChecked(false);
            window->installSelection[label].second = QDir(row->pathEdit->text());
        }
        row->pathEdit->setEnabled(row->checkBox->isChecked());
        row->browseButton->setEnabled(row->checkBox->isChecked());
        rowsLayout->addWidget(row, 0);
    }
    rowsLayout->addSpacing(20);

    auto *library = new installPath(kLibrary, this);
    library->window = window;
    connect(library, &installPath::onSetOff, this, &installPage::setAllOff);
    library->checkBox->setChecked(true);
    library->checkBox->setStyleSheet(
        QStringLiteral("QCheckBox::indicator {background-color: transparent;}"));
    const QString libraryDir =
        readRegString(RegistryRoot::CurrentUser, pluginKey(), QStringLiteral("InstallLibdir"));
    library->pathEdit->setText(!libraryDir.isEmpty()
                                   ? libraryDir
                                   : localPath(QDir::homePath() + QStringLiteral("\\Brixelle/")));
    window->installSelection[kLibrary] =
        qMakePair(true, QDir(localPath(library->pathEdit->text())));
    rowsLayout->addWidget(library, 0);

    container->setLayout(rowsLayout);
    layout->addWidget(container, 0);
    layout->addSpacerItem(pagelayout::verticalSpacer());

    QPushButton *install = pagelayout::addBackAndAction(layout, window, QStringLiteral("Install"));
    connect(install, &QPushButton::clicked, this, &installPage::onDownload);

    guard = true;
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
        if (row && row->checkBox->text() != kLibrary)
            row->checkBox->setChecked(allBox->isChecked());
    }
}

QString installPage::downloadBaseAddress()
{
    QString base =
        readRegString(RegistryRoot::CurrentUser, pluginKey(), QStringLiteral("InstallHostPath"));
    if (base.isEmpty()) {
        base = QStringLiteral("http://%1/homedir/").arg(QStringLiteral(BRIXELLE_DOWNLOAD_HOST));
        writeRegString(pluginKey(), QStringLiteral("InstallHostPath"), base);
    }
    return base;
}

void installPage::onDownload()
{
    auto *dialog = new DownloadManager(this);
    connect(dialog, &DownloadManager::finished, window, &BrixelleSetupDlg::copyfiles);

    const QString base = downloadBaseAddress();
    for (int i = 0; i < rowsLayout->count(); ++i) {
        installPath *row = rowAt(rowsLayout, i);
        if (!row)
            continue;
        const QString label = row->checkBox->text();
        const bool chosen = row->checkBox->isChecked();
        window->installSelection[label].first = chosen;
        window->installSelection[label].second = QDir(localPath(row->pathEdit->text()));
        if (!chosen)
            continue;
        if (label != kLibrary)
            dialog->requestDownload(QUrl(base + QStringLiteral("plugins/")
                                         + QStringLiteral("Brixelle_%1x64.dlt").arg(label)));
        else
            dialog->requestDownload(QUrl(base + QStringLiteral("home.zip")));
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dialog->move((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2);
    dialog->exec();
}
