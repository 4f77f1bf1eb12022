#pragma once

#include "window/setupsession.h"
#include "windowgeometry.h"

#include <QDir>
#include <QMainWindow>
#include <QMap>
#include <QPair>

#include "common/setupreport.h"
#include "window/stagepicture.h"

#include <functional>
#include <memory>

class InstallPipeline;
class backgroundWidget;
class QLabel;
class QThread;
class QVBoxLayout;

// The one frameless window of the setup. It owns what the pages share and shows one page at a
// time in the band below its picture.
class BrixelleSetupDlg : public QMainWindow
{
    Q_OBJECT

public:
    enum Page {
        StartPage = SetupSession::StartPage,
        UninstallPage = SetupSession::UninstallPage,
        InstallPage = SetupSession::InstallPage,
        EndPage = SetupSession::EndPage,
    };

    explicit BrixelleSetupDlg();
    ~BrixelleSetupDlg() override;
    // Replaces the page shown. The old page is only scheduled for deletion, so a page may call
    // this from one of its own slots.
    void switchPage(int index);
    QWidget *currentPage() const;
    bool isWorking() const { return worker != nullptr || pipeline != nullptr; }

    int page = StartPage;
    backgroundWidget *background = nullptr;
    QVBoxLayout *pageLayout = nullptr;
    // What the pages share; they ask the window for what it does through its signals.
    SetupSession session;
    QString &currentVersion = session.currentVersion;
    HostTable &hosts = session.hosts;
    InstallSelection &installSelection = session.installSelection;
    QStringList &cancelledDownloads = session.cancelledDownloads;
    bool &versionGiven = session.versionGiven;

public slots:
    void setVersion(QString ver);

private slots:
    void copyfiles();
    // Starts the installation with the library while the other downloads go on.
    void installLibraryFirst();
    void removeAsChosen(const UninstallChoice &choice);
    void onStart();
    void onClose();

private:
    // Ends an installation or a removal: what failed is told first, then the end page shows
    // with the given picture.
    void showOutcome(const SetupReport &report, stagepicture::Work kind);
    // Runs an installation or a removal on a thread of its own, the page disabled and what is
    // being done shown in the band (after quietMs), then shows its outcome with the end picture
    // of that kind of work.
    void runWorker(const std::function<SetupReport(const ProgressReport &)> &work,
                   stagepicture::Work kind, int quietMs = 0);
    QWidget *createPage(int index);
    void startInstallation();
    // The page disabled, the status line ready (shown after quietMs), Back withdrawn.
    QWidget *beginWork(int quietMs);
    void endWork(QWidget *page, const SetupReport &report, stagepicture::Work kind);

    QThread *worker = nullptr;
    QLabel *status = nullptr;
    bool highContrast = false; // the window follows the system's colours
    // The installation, from the library's arrival (or the downloads' end) to its outcome.
    std::unique_ptr<InstallPipeline> pipeline;
    // A question about an older download is open; the downloads that end meanwhile wait.
    bool askingAboutOlder = false;
    bool downloadsEndedWhileAsking = false;
};
