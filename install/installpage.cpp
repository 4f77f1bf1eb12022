#include "installpage.h"

#include "app/backgroundwidget.h"
#include "app/brixellesetupdlg.h"
#include "archive/archiveentry.h"
#include "archive/portablename.h"
#include "common/localpath.h"
#include "download/downloadmanager.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "installpath.h"
#include "pages/pagelayout.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// Must equal the object name that installPath's constructor sets, or rowAt() finds no rows at all.
const QString kRowName = QStringLiteral("INSTALLPATHWIDGET");

// The layout also holds the "Install all" box and spacings, so callers must expect null for those.
// The index has to be below the layout's count, because itemAt() gives null beyond it.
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
        const QString recorded =
            readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label),
                          pluginlayout::installDirValue());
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

    auto *library = new installPath(pluginlayout::libraryLabel(), this);
    library->window = window;
    connect(library, &installPath::onSetOff, this, &installPage::setAllOff);
    library->checkBox->setChecked(true);
    library->checkBox->setStyleSheet(
        QStringLiteral("QCheckBox::indicator {background-color: transparent;}"));
    const QString libraryDir = readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                             pluginlayout::libraryDirValue());
    library->pathEdit->setText(!libraryDir.isEmpty()
                                   ? libraryDir
                                   : localPath(QDir::homePath() + QStringLiteral("\\Brixelle/")));
    window->installSelection[pluginlayout::libraryLabel()] =
        qMakePair(true, QDir(localPath(library->pathEdit->text())));
    rowsLayout->addWidget(library, 0);

    container->setLayout(rowsLayout);
    layout->addWidget(pagelayout::scrollingRows(container), 1);
    layout->addSpacerItem(pagelayout::verticalSpacer());

    QPushButton *install = pagelayout::addBackAndAction(layout, window, QStringLiteral("Install"));
    connect(install, &QPushButton::clicked, this, &installPage::onDownload);

    guard = true;
}

// Runs when a row is unticked. setChecked(false) sends stateChanged before it returns, and the
// lowered guard makes onAllclicked() ignore it. With three rows ticked and one then unticked,
// "Install all" goes off and the other two stay ticked.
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
        if (row && row->checkBox->text() != pluginlayout::libraryLabel())
            row->checkBox->setChecked(allBox->isChecked());
    }
}

QString installPage::downloadBaseAddress()
{
    QString base = readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                 pluginlayout::hostPathValue());
    if (base.isEmpty()) {
        base = QStringLiteral("http://%1/homedir/").arg(QStringLiteral(BRIXELLE_DOWNLOAD_HOST));
        writeRegString(pluginKey(), pluginlayout::hostPathValue(), base);
    }
    return base;
}

QString installPage::directoryProblem(const QString &label, const QString &text)
{
    const QString path = localPath(text.trimmed());
    if (path.isEmpty())
        return QStringLiteral("Please choose a directory for %1.").arg(label);
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("The directory for %1 must be a full path, such as %2.")
            .arg(label, QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/Brixelle")));
    if (!archive::isPortablePath(path.toStdU16String()))
        return QStringLiteral("The directory for %1 has a name that Windows reserves or cannot "
                              "hold (such as NUL, COM1, a name ending in a dot or a space, or one "
                              "with one of :<>\"|?*).")
            .arg(label);
    // What is recorded must read back whole, and the library's files must fit the paths of
    // the archive layer.
    const QString absolute = QDir(path).absolutePath();
    const int limit = label == pluginlayout::libraryLabel()
        ? qMin(kMaxRecordedUnits, int(archive::kPathUnits) - 2)
        : kMaxRecordedUnits;
    if (absolute.size() > limit)
        return QStringLiteral("The directory for %1 is too long: at most %2 characters.")
            .arg(label)
            .arg(limit);
    return QString();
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
        const QString problem = directoryProblem(row->checkBox->text(), row->pathEdit->text());
        if (!problem.isEmpty()) {
            QMessageBox::warning(this, QStringLiteral("Brixelle setup"), problem);
            return;
        }
        chosen.append(row);
    }

    auto *dialog = new DownloadManager(this);
    activeDialog = dialog;
    // Connected first: the installation must know what the user cancelled.
    connect(dialog, &DownloadManager::finished, window,
            [this, dialog] { window->cancelledDownloads = dialog->cancelledFiles(); });
    connect(dialog, &DownloadManager::finished, window, &BrixelleSetupDlg::copyfiles);

    const QString base = downloadBaseAddress();
    for (int i = 0; i < rowsLayout->count(); ++i) {
        installPath *row = rowAt(rowsLayout, i);
        if (!row)
            continue;
        const QString label = row->checkBox->text();
        window->installSelection[label].first = chosen.contains(row);
        window->installSelection[label].second = QDir(localPath(row->pathEdit->text().trimmed()));
        if (!chosen.contains(row))
            continue;
        if (label != pluginlayout::libraryLabel())
            dialog->requestDownload(QUrl(base + pluginlayout::modulePathOnServer(label)));
        else
            dialog->requestDownload(QUrl(base + pluginlayout::archiveName()));
    }

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    dialog->move((screen.width() - dialog->width()) / 2, (screen.height() - dialog->height()) / 2);
    dialog->exec();
}
