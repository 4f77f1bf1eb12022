// Walks the real setup window through an installation and then a removal, as a user would click
// it, saving a picture of every page on the way. Used by the demo where there is no display.
#include "common/userhome.h"
#include "hosts/hostdiscovery.h"
#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "platform/processes.h"
#include "tools/common/loopwatch.h"
#include "window/brixellesetupdlg.h"
#include "window/downloadmanager.h"
#include "window/screenfit.h"
#include "window/setupstart.h"
#include "window/startpage.h"
#include "window/windowlanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

QString screenshotDir;

// Whether the picture of the widget shows its buttons and fields whole, at a scale of at least
// 1: a picture of a page without its widgets is a failed demo.
bool showsItsWidgets(QWidget *shown)
{
    int buttons = 0;
    for (QWidget *widget : shown->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(shown) || widget->isWindow())
            continue;
        bool scrolled = false; // rows scrolled out of their area are not cut
        for (QWidget *up = widget->parentWidget(); up && up != shown; up = up->parentWidget())
            scrolled = scrolled || qobject_cast<QScrollArea *>(up);
        if (!scrolled
            && !shown->rect().contains(QRect(widget->mapTo(shown, QPoint()), widget->size()))) {
            std::fprintf(stderr, "%s lies outside the picture\n",
                         widget->metaObject()->className());
            return false;
        }
        buttons += !scrolled && qobject_cast<QAbstractButton *>(widget) ? 1 : 0;
    }
    return buttons > 0 && shown->devicePixelRatioF() >= 1.0;
}

void save(QWidget *widget, const QString &name)
{
    if (screenshotDir.isEmpty())
        return;
    QCoreApplication::processEvents();
    widget->grab().save(screenshotDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    std::printf("screenshot %s/%s.png\n", qPrintable(screenshotDir), qPrintable(name));
    if (!showsItsWidgets(widget)) {
        std::fprintf(stderr, "the picture %s does not show its page whole\n", qPrintable(name));
        std::exit(3);
    }
}

// The widget that shows a text of the program, in the language the window speaks.
template<typename T> T *find(QWidget *page, const char *context, const char *source)
{
    const QString text = QCoreApplication::translate(context, source);
    for (T *widget : page->findChildren<T *>()) {
        if (widget->text() == text)
            return widget;
    }
    std::fprintf(stderr, "no \"%s\" on the page\n", qPrintable(text));
    std::exit(2);
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Shown as a user sees it: the window active, so that the pictures show where the focus is.
void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    settle();
}

// Lets the installation or removal that runs on its own thread end, the window live meanwhile.
void waitForWork(const BrixelleSetupDlg &window)
{
    while (window.isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    settle();
}

void install()
{
    BrixelleSetupDlg window;
    window.setVersion(QString());
    showActive(&window);
    save(&window, QStringLiteral("start"));
    find<QCheckBox>(window.currentPage(), "startPage", "I accept the license agreement")->click();
    find<QAbstractButton>(window.currentPage(), "startPage", "Install")->click();
    settle();
    save(&window, QStringLiteral("install"));
    find<QCheckBox>(window.currentPage(), "installPage", "Install all")->click();
    // The download dialog runs modally inside the click; catch it once it shows its rows (they
    // come when the system's proxy settings are known).
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<DownloadManager *>(top);
            if (dialog && dialog->isVisible() && !dialog->runningRows().isEmpty()) {
                save(dialog, QStringLiteral("download"));
                poll->deleteLater();
                poll->stop();
            }
        }
    });
    poll->start(1);
    QElapsedTimer timer;
    timer.start();
    LoopWatch watch;
    find<QAbstractButton>(window.currentPage(), "installPage", "Install")->click();
    waitForWork(window);
    const double took = timer.elapsed() / 1000.0;
    std::printf("from Install to the end page: %.3f s, peak memory %llu MB, "
                "largest event-loop gap %lld ms\n",
                took, platform::peakResidentBytes() >> 20, watch.largestGapMs());
    save(&window, QStringLiteral("install_finish"));
    std::printf("installation ended on page %d\n", window.page);
    find<QAbstractButton>(window.currentPage(), "endPage", "Exit")->click();
}

void uninstall()
{
    BrixelleSetupDlg window;
    window.setVersion(QString());
    showActive(&window);
    find<QAbstractButton>(window.currentPage(), "startPage", "Uninstall")->click();
    settle();
    save(&window, QStringLiteral("uninstall"));
    find<QCheckBox>(window.currentPage(), "unInstallPage", "Uninstall all")->click();
    settle();
    save(&window, QStringLiteral("uninstall_all"));
    find<QAbstractButton>(window.currentPage(), "unInstallPage", "Uninstall")->click();
    waitForWork(window);
    save(&window, QStringLiteral("uninstall_finish"));
    std::printf("removal ended on page %d\n", window.page);
    find<QAbstractButton>(window.currentPage(), "endPage", "Exit")->click();
}

// The window as the Apps & features entry's uninstall string opens it.
void openedForRemoval()
{
    BrixelleSetupDlg window;
    char program[] = "brixelle-setup", open[] = "--open", page[] = "uninstall";
    char *arguments[] = {program, open, page};
    startSetup(window, 3, arguments);
    showActive(&window);
    save(&window, QStringLiteral("apps_uninstall"));
    std::printf("opened for removal on page %d\n", window.page);
}

// Checks that every installed file and registry value is there (or, after removal, gone) and
// prints where they are. Returns the number of things not as they should be.
int check(bool installed)
{
    HostTable hosts;
    findHosts(hosts);
    int wrong = 0;
    const auto expect = [&wrong](bool ok, const QString &what) {
        std::printf("  %s %s\n", ok ? "ok     " : "WRONG  ", qPrintable(what));
        wrong += ok ? 0 : 1;
    };
    const QString libraryDir = userHomePath() + QStringLiteral("/Brixelle");
    std::printf("%s:\n", installed ? "after installing" : "after removing");
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host) {
        const QString dir = host.value().absolutePath();
        const QString plugins = dir + QStringLiteral("/plugins");
        const QString module = plugins + QLatin1Char('/') + pluginlayout::moduleName(host.key());
        expect(QFile::exists(module) == installed, QStringLiteral("module ") + module);
        for (const pluginlayout::HostFile &file : pluginlayout::hostFiles) {
            const QString path =
                dir + QString::fromLatin1(file.target).replace(QLatin1Char('\\'), QLatin1Char('/'));
            expect(QFile::exists(path) == installed, path);
        }
        const QString key = pluginVersionKey(host.key());
        const QString recorded =
            readRegString(platform::RegistryRoot::CurrentUser, key, QStringLiteral("Installdir"));
        expect(installed ? recorded == plugins : recorded.isEmpty(),
               QStringLiteral("HKEY_CURRENT_USER\\%1 Installdir = \"%2\"").arg(key, recorded));
        const QString check =
            readRegString(platform::RegistryRoot::CurrentUser, key, pluginlayout::autoCheckValue());
        expect(installed ? check == QLatin1String("1") : check.isEmpty(),
               QStringLiteral("HKEY_CURRENT_USER\\%1 autocheckversion = \"%2\"").arg(key, check));
    }
    const QString recordedLibrary = readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                                                  pluginlayout::libraryDirValue());
    expect(installed ? recordedLibrary == libraryDir : recordedLibrary.isEmpty(),
           QStringLiteral("HKEY_CURRENT_USER\\%1 InstallLibdir = \"%2\"")
               .arg(pluginKey(), recordedLibrary));
    expect(QFile::exists(libraryDir + QStringLiteral("/Macro_bx_lister.mcr")) == installed,
           QStringLiteral("library ") + libraryDir);
    expect(!hosts.isEmpty(),
           QStringLiteral("3ds Max versions found: ") + hosts.keys().join(QLatin1Char(' ')));
    return wrong;
}

} // namespace

int main(int argc, char *argv[])
{
    // In the language the program would speak, or the one asked for first.
    const QString askedLanguage = WindowLanguage::takeOption(argc, argv);
    // Scaled as the program is, to fit the screen it opens on.
    fitWindowToScreen(argc, argv, windowgeometry::smallestSize());
    QApplication application(argc, argv);
    const WindowLanguage language(askedLanguage);
    const QStringList arguments = QCoreApplication::arguments();
    // brixelle-demo [--language CODE] install|uninstall|opened-for-removal [screenshot directory]
    const QString step = arguments.value(1);
    screenshotDir = arguments.value(2);
    if (!screenshotDir.isEmpty())
        QDir().mkpath(screenshotDir);
    if (step == QLatin1String("install")) {
        install();
        return check(true) == 0 ? 0 : 1;
    }
    if (step == QLatin1String("uninstall")) {
        uninstall();
        return check(false) == 0 ? 0 : 1;
    }
    if (step == QLatin1String("opened-for-removal")) {
        openedForRemoval();
        return 0;
    }
    return 2;
}
