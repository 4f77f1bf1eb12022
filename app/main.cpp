#include "cli/commandline.h"
#include "cli/exitcode.h"
#include "cli/progresswindow.h"
#include "cli/setuponthread.h"
#include "cli/unattendedsetup.h"
#include "deploy/appsentry.h"
#include "download/tlstrust.h"
#include "hosts/hostdiscovery.h"
#include "platform/console.h"
#include "platform/guiplatform.h"
#include "platform/setuplock.h"
#include "window/accountquestion.h"
#include "window/brixellesetupdlg.h"
#include "window/bundledfont.h"
#include "window/screenfit.h"
#include "window/setupstart.h"
#include "window/singlesetup.h"
#include "window/windowlanguage.h"

#include <QApplication>

#include <cstring>
#include <memory>

int main(int argc, char *argv[])
{
    platform::keepOwnGuiPlatform();
    keepTlsToSystemTrust();
    // Before anything reads the arguments: the window's own options come after it.
    const QString askedLanguage = WindowLanguage::takeOption(argc, argv);
    // Started by the kept copy of the setup to remove it once it has ended. It takes the one-setup
    // lock itself, only when the setup that started it has let go of it.
    if (argc > 1 && std::strcmp(argv[1], "--remove-kept-copy") == 0) {
        QCoreApplication application(argc, argv);
        return appsentry::removeKeptCopyAfterExit(QCoreApplication::arguments().mid(2));
    }
    // Other options ask for the setup without its pages. Only an installation or a removal
    // without --quiet shows a window, of its progress; everything else makes no GUI application
    // at all.
    if (!opensWindow(argc, argv)) {
        platform::attachParentConsole();
        const bool showsProgress = CommandLine::showsProgress(argc, argv);
        std::unique_ptr<QCoreApplication> application(
            showsProgress ? new QApplication(argc, argv) : new QCoreApplication(argc, argv));
        const CommandLine line = CommandLine::parse(QCoreApplication::arguments().mid(1));
        if (!showsProgress)
            return UnattendedSetup(line).run();
        useBundledFont();
        ProgressWindow window;
        SetupOnThread setup(line);
        QObject::connect(&setup, &SetupOnThread::line, &window, &ProgressWindow::append);
        // Queued: a run done before the event loop started ends it once it runs.
        QObject::connect(
            &setup, &SetupOnThread::finished, &window,
            [&window](int exitCode) {
                window.finish();
                QCoreApplication::exit(exitCode);
            },
            Qt::QueuedConnection);
        window.show();
        setup.start();
        return QCoreApplication::exec();
    }

    fitWindowToScreen(argc, argv, windowgeometry::smallestSize());
    QApplication application(argc, argv);
    const WindowLanguage language(askedLanguage);
    useBundledFont();
    // Held until the program ends: one setup at a time on a machine.
    platform::SetupLock lock;
    if (!holdSetupLock(lock))
        return AnotherSetupRunning;

    bool forAllUsers = false;
    if (!settleForeignAccount(forAllUsers))
        return Stopped;

    BrixelleSetupDlg window;
    window.session.forAllUsers = forAllUsers;
    logRunStart(window.hosts);
    if (!startSetup(window, argc, argv))
        return HostRunning;
    window.show();
    return application.exec();
}
