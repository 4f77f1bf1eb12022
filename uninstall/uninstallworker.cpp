#include "uninstallworker.h"

#include "app/backgroundwidget.h"
#include "app/brixellesetupdlg.h"
#include "download/downloaddirectory.h"
#include "hosts/localpath.h"
#include "hosts/registrystrings.h"
#include "install/installworker.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {
void removeMatching(const QDir &dir, const QString &wildcard,
                    const std::function<bool(const QFileInfo &)> &accept)
{
    const QFileInfoList files = dir.entryInfoList(
        QStringList {wildcard}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        if (accept(file))
            QFile::remove(file.absoluteFilePath());
    }
}
} // namespace

UninstallWorker::UninstallWorker(BrixelleSetupDlg &window)
    : window(window)
{
}

void UninstallWorker::run(const UninstallChoice &choice)
{
    for (const UninstallChoice::Version &version : choice.versions) {
        if (version.ticked || choice.uninstallAll)
            removeVersion(version);
    }

    const QString libraryDir =
        readRegString(RegistryRoot::CurrentUser, pluginKey(), QStringLiteral("InstallLibdir"));
    if (!libraryDir.isEmpty())
        clearLibrary(libraryDir, choice);

    window.background->setPicture(QStringLiteral(":/rc/images/uninstall_finish.png"));
    window.switchPage(BrixelleSetupDlg::EndPage);
}

void UninstallWorker::removeVersion(const UninstallChoice::Version &version)
{
    const QString pluginDir = QDir(localPath(version.pluginDir)).absolutePath();
    QFile::remove(
        localPath(pluginDir + QLatin1Char('\\') + InstallWorker::moduleName(version.label)));
    deleteRegTree(pluginVersionKey(version.label));

    // The scripts and icons went into the 3ds Max directory, not into the plug-in directory.
    if (!window.hosts.contains(version.label))
        return;
    const QString hostDir = window.hosts.value(version.label).absolutePath();
    for (const InstallWorker::HostFile &file : InstallWorker::hostFiles)
        QFile::remove(localPath(hostDir + QLatin1String(file.target)));
}

void UninstallWorker::clearLibrary(const QString &libraryDir, const UninstallChoice &choice)
{
    QDir library(localPath(libraryDir));
    if (choice.uninstallAll) {
        if (!isProtectedDirectory(library.absolutePath()))
            library.removeRecursively();
        deleteRegTree(pluginKey());
        removeDownloads();
        return;
    }
    if (choice.pluginLibraries)
        removeMatching(library, QStringLiteral("base_*.db"),
                       [](const QFileInfo &) { return true; });
    if (choice.userLibraries) {
        removeMatching(library, QStringLiteral("*.db"), [](const QFileInfo &file) {
            return file.fileName().indexOf(QLatin1String("base"), 0, Qt::CaseSensitive) < 0;
        });
    }
    if (choice.tempFiles && library.cd(QStringLiteral("temp")))
        removeMatching(library, QStringLiteral("*.*"), [](const QFileInfo &) { return true; });
}

void UninstallWorker::removeDownloads()
{
    // What the downloads left in the temporary directory is the plug-in's too.
    const QString directory = downloadDirectory();
    if (directory.isEmpty())
        return;
    const QDir downloads(directory);
    for (const QString &pattern :
         {QStringLiteral("home.zip*"), QStringLiteral("Brixelle_*x64.dlt*")})
        removeMatching(downloads, pattern, [](const QFileInfo &) { return true; });
}

bool UninstallWorker::isProtectedDirectory(const QString &path)
{
    const auto resolved = [](const QString &p) {
        const QFileInfo info(p);
        return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    };
    const QString target = resolved(path);
    if (target.isEmpty() || QDir(target).isRoot())
        return true;
    // Case is ignored on purpose: sparing a directory too many costs nothing.
    const QString home = resolved(QDir::homePath());
    return target.compare(home, Qt::CaseInsensitive) == 0
        || home.startsWith(target + QLatin1Char('/'), Qt::CaseInsensitive);
}
