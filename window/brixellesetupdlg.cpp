#include "brixellesetupdlg.h"

#include "backgroundwidget.h"
#include "bundledfont.h"
#include "common/setuplog.h"
#include "common/setupreport.h"
#include "common/threadstart.h"
#include "deploy/deployment.h"
#include "highcontrast.h"
#include "hostlaunch.h"
#include "hosts/pluginlayout.h"
#include "install/installpipeline.h"
#include "olderversionquestion.h"
#include "palettesheet.h"
#include "window/boxtitle.h"
#include "window/endpage.h"
#include "window/installpage.h"
#include "window/pagelayout.h"
#include "window/stagepicture.h"
#include "window/startpage.h"
#include "window/uninstallpage.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayoutItem>
#include <QMessageBox>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

// The bundle lives in a static library, whose self-registration the linker may drop.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(artwork);
}

namespace {

void emptyLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        if (QLayout *nested = item->layout())
            emptyLayout(nested);
        delete item;
    }
}
} // namespace

BrixelleSetupDlg::BrixelleSetupDlg()
    : QMainWindow(nullptr)
{
    registerResources();
    useBundledFont();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    // In high contrast the sheet keeps its layout and gives up its colours for the system's.
    highContrast = HighContrast::wanted();
    QFile styleSheet(QStringLiteral(":/rc/images/style.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString own = QTextStream(&styleSheet).readAll();
        setStyleSheet(highContrast ? PaletteSheet::from(own) : own);
    }

    // A screen shorter than the window takes its height from the picture above the pages.
    using namespace windowgeometry;
    const int fitted = fittedHeight(QGuiApplication::primaryScreen()->availableGeometry().height());
    background = new backgroundWidget(this);
    background->setFollowsPalette(highContrast);
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(5, kPageBandTop - (kHeight - fitted), 5, kPageBandBottomMargin);
    pageLayout = new QVBoxLayout;
    outer->addLayout(pageLayout, 0);
    background->setLayout(outer);

    versionGiven = false;
    findHosts(hosts);
    connect(&session, &SetupSession::pageRequested, this, &BrixelleSetupDlg::switchPage);
    connect(&session, &SetupSession::pictureRequested, background, &backgroundWidget::setPicture);
    connect(&session, &SetupSession::libraryArrived, this, &BrixelleSetupDlg::installLibraryFirst);
    connect(&session, &SetupSession::installRequested, this, &BrixelleSetupDlg::copyfiles);
    connect(&session, &SetupSession::uninstallRequested, this, &BrixelleSetupDlg::removeAsChosen);
    connect(&session, &SetupSession::closeRequested, this, &BrixelleSetupDlg::onClose);
    connect(&session, &SetupSession::exitRequested, this, &QWidget::close);

    setCentralWidget(background);
    // The rows scroll inside their band: nothing a page holds changes the window's size.
    setFixedSize(kWidth, fitted);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect placed(QPoint((screen.width() - width()) / 2, (screen.height() - height()) / 2), size());
    // Centred on the screen, unless that would put part of it under a task bar or a dock.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (!available.contains(placed) && available.width() >= width()
        && available.height() >= height())
        placed.moveCenter(available.center());
    move(placed.topLeft());

    switchPage(StartPage);
}

void BrixelleSetupDlg::switchPage(int index)
{
    page = index;
    emptyLayout(pageLayout);
    if (QWidget *created = createPage(index)) {
        pageLayout->addWidget(created, 0);
        pagelayout::focusFirst(created);
    }
}

QWidget *BrixelleSetupDlg::createPage(int index)
{
    switch (index) {
    case StartPage:
        return new startPage(session, this);
    case UninstallPage:
        return new unInstallPage(session, this);
    case InstallPage:
        return new installPage(session, this);
    case EndPage:
        return new endPage(session, this);
    default:
        return nullptr;
    }
}

QWidget *BrixelleSetupDlg::currentPage() const
{
    QLayoutItem *item = pageLayout->itemAt(0);
    return item ? item->widget() : nullptr;
}

void BrixelleSetupDlg::setVersion(QString ver)
{
    if (!ver.isEmpty() && hosts.contains(ver))
        currentVersion = ver;
    else if (!hosts.isEmpty())
        currentVersion = hosts.lastKey();
    switchPage(page);
}

BrixelleSetupDlg::~BrixelleSetupDlg()
{
    // The work is never cut off half-way: closing waits for the step it is in. An installation
    // still waiting for downloads that will never end stops after the library.
    pipeline.reset();
    if (worker)
        worker->wait();
}

void BrixelleSetupDlg::startInstallation()
{
    const HostTable table = hosts;
    const bool forAllUsers = session.forAllUsers;
    QWidget *page = beginWork(0);
    pipeline =
        std::make_unique<InstallPipeline>(installSelection, table, forAllUsers, StopCheck(),
                                          [table, forAllUsers](SetupReport &report) {
                                              deployment::conclude(table, forAllUsers, report);
                                          });
    connect(pipeline.get(), &InstallPipeline::progress, status,
            [this](const Phrase &text) { status->setText(text.shown()); });
    connect(pipeline.get(), &InstallPipeline::finished, this,
            [this, page](const SetupReport &report) {
                pipeline.release()->deleteLater();
                endWork(page, report, stagepicture::Work::Installation);
            });
}

void BrixelleSetupDlg::installLibraryFirst()
{
    if (isWorking())
        return;
    startInstallation();
    // The downloads go on while the user answers; their end waits for the answer.
    askingAboutOlder = true;
    const QStringList agreed = askAboutOlderDownloads(this, {pluginlayout::libraryLabel()});
    askingAboutOlder = false;
    if (!pipeline)
        return;
    for (const QString &label : agreed)
        pipeline->downgrades().allow(label);
    pipeline->libraryArrived();
    // The download dialog belongs to the page and goes on: a disabled page would disable it
    // and its boxes too. The page is disabled once the downloads have ended.
    if (QWidget *shown = currentPage())
        shown->setEnabled(true);
    if (downloadsEndedWhileAsking) {
        downloadsEndedWhileAsking = false;
        copyfiles();
    }
}

void BrixelleSetupDlg::copyfiles()
{
    if (worker)
        return;
    if (askingAboutOlder) {
        downloadsEndedWhileAsking = true;
        return;
    }
    QStringList rows;
    if (pipeline) {
        if (QWidget *shown = currentPage())
            shown->setEnabled(false);
    } else {
        startInstallation();
        rows.append(pluginlayout::libraryLabel());
    }
    for (auto row = installSelection.cbegin(); row != installSelection.cend(); ++row) {
        if (row.value().first && row.key() != pluginlayout::libraryLabel())
            rows.append(row.key());
    }
    const QStringList agreed = askAboutOlderDownloads(this, rows);
    if (!pipeline)
        return;
    for (const QString &label : agreed)
        pipeline->downgrades().allow(label);
    pipeline->downloadsEnded(cancelledDownloads);
}

void BrixelleSetupDlg::removeAsChosen(const UninstallChoice &choice)
{
    const HostTable table = hosts;
    // Removal is quick as a rule: what it is doing shows only when it takes a while.
    runWorker(
        [table, choice](const ProgressReport &progress) {
            return UninstallWorker(table).run(choice, progress);
        },
        stagepicture::Work::Removal, 500);
}

void BrixelleSetupDlg::runWorker(const std::function<SetupReport(const ProgressReport &)> &work,
                                 stagepicture::Work kind, int quietMs)
{
    if (isWorking())
        return;
    QWidget *page = beginWork(quietMs);
    const auto report = std::make_shared<SetupReport>();
    const ProgressReport progress = [this](const Phrase &text) {
        QMetaObject::invokeMethod(
            status, [this, text] { status->setText(text.shown()); }, Qt::QueuedConnection);
    };
    const HostTable table = hosts;
    const bool forAllUsers = session.forAllUsers;
    const auto job = [work, progress, report, table, forAllUsers] {
        *report = work(progress);
        deployment::conclude(table, forAllUsers, *report);
    };
    worker = QThread::create(job);
    connect(worker, &QThread::finished, this, [this, report, kind, page] {
        worker->deleteLater();
        worker = nullptr;
        endWork(page, *report, kind);
    });
    if (startThread(worker))
        return;
    // No thread to be had: the work runs here, the window still while it does.
    QThread *unstarted = worker;
    worker = nullptr;
    delete unstarted;
    job();
    endWork(page, *report, kind);
}

QWidget *BrixelleSetupDlg::beginWork(int quietMs)
{
    QWidget *page = currentPage();
    if (page)
        page->setEnabled(false);
    if (!status) {
        status = new QLabel(background);
        status->setObjectName(QStringLiteral("STATUSLINE"));
        status->setAlignment(Qt::AlignCenter);
        const QString sheet =
            QStringLiteral("QLabel { background-color: rgba(30, 30, 30, 200); color: silver; "
                           "font-size: 14px; padding: 6px; }");
        status->setStyleSheet(highContrast ? PaletteSheet::from(sheet) : sheet);
    }
    status->setGeometry(5, height() - windowgeometry::kPageBandBottomMargin - 40, width() - 10, 34);
    status->setText(QString());
    status->hide();
    QTimer::singleShot(quietMs, status, [this] {
        if (isWorking()) {
            status->show();
            status->raise();
        }
    });
    session.setWorking(true);
    return page;
}

void BrixelleSetupDlg::endWork(QWidget *page, const SetupReport &report, stagepicture::Work kind)
{
    session.setWorking(false);
    status->hide();
    if (page && page == currentPage())
        page->setEnabled(true);
    showOutcome(report, kind);
}

void BrixelleSetupDlg::showOutcome(const SetupReport &report, stagepicture::Work kind)
{
    setuplog::write(QStringLiteral("outcome: %1")
                        .arg(report.stopped        ? QStringLiteral("stopped")
                                 : report.failed() ? QStringLiteral("not everything was done")
                                                   : QStringLiteral("done")));
    if (!report.summary().isEmpty()) {
        QMessageBox box(report.failed() ? QMessageBox::Warning : QMessageBox::Information,
                        boxTitle(),
                        report.failed() ? tr("Not everything could be done:") : tr("Please note:"),
                        QMessageBox::Ok, this);
        QString details = report.summary();
        if (report.failed())
            details += setuplog::open()
                ? QStringLiteral("\n\n")
                    + tr("What was done is in the log: %1")
                          .arg(QDir::toNativeSeparators(setuplog::path()))
                : QStringLiteral("\n\n") + tr("No log was kept: %1").arg(setuplog::failure());
        box.setInformativeText(details);
        box.exec();
    }
    if (report.stopped)
        return;
    session.outcome = OutcomeWords::of(report, kind);
    background->setPicture(stagepicture::endPicture(kind, report));
    switchPage(EndPage);
}

void BrixelleSetupDlg::onStart()
{
    switchPage(StartPage);
}

void BrixelleSetupDlg::onClose()
{
    if (page == EndPage && versionGiven && hosts.contains(currentVersion)
        && hosts.value(currentVersion).exists())
        launchHost(hosts.value(currentVersion));
    close();
}
