#include "installworker.h"

#include "app/backgroundwidget.h"
#include "app/brixellesetupdlg.h"
#include "archive/archivereader.h"
#include "download/downloaddirectory.h"
#include "downloadverifier.h"
#include "hosts/localpath.h"
#include "hosts/registrystrings.h"

#include <QDir>
#include <QFile>

namespace {
const QString kLibrary = QStringLiteral("Library");
} // namespace

const InstallWorker::HostFile InstallWorker::hostFiles[10] = {
    {"\\MacroScripts\\Macro_bx_lister.mcr", "\\Macro_bx_lister.mcr"},
    {"\\scripts\\Startup\\bx_lister.ms", "\\bx_lister.ms"},
    {"\\UI_ln\\Icons\\bx_lister_16a.bmp", "\\icons\\bx_lister_16a.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_16i.bmp", "\\icons\\bx_lister_16i.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_24a.bmp", "\\icons\\bx_lister_24a.bmp"},
    {"\\UI_ln\\Icons\\bx_lister_24i.bmp", "\\icons\\bx_lister_24i.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_16a.bmp", "\\icons\\bx_lister_16a.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_16i.bmp", "\\icons\\bx_lister_16i.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_24a.bmp", "\\icons\\bx_lister_24a.bmp"},
    {"\\UI_ln\\IconsDark\\bx_lister_24i.bmp", "\\icons\\bx_lister_24i.bmp"},
};

InstallWorker::InstallWorker(BrixelleSetupDlg &window)
    : window(window)
    , downloads(downloadDirectory())
{
}

QString InstallWorker::moduleName(const QString &label)
{
    return QStringLiteral("Brixelle_%1x64.dlt").arg(label);
}

void InstallWorker::run()
{
    libraryDir = window.installSelection[kLibrary].second.absolutePath();
    if (!QDir(libraryDir).exists() && !QDir().mkpath(libraryDir))
        return;

    unpackLibrary();

    const InstallSelection selection = window.installSelection;
    for (auto row = selection.cbegin(); row != selection.cend(); ++row) {
        if (row.value().first && row.key() != kLibrary)
            installVersion(row.key(), row.value().second.absolutePath());
    }

    window.background->setPicture(QStringLiteral(":/rc/images/install_finish.png"));
    window.switchPage(BrixelleSetupDlg::EndPage);
}

void InstallWorker::unpackLibrary()
{
    const QString archivePath = localPath(downloads + QStringLiteral("\\home.zip"));
    // The archive layer holds paths of fewer than 260 units, its base directory's separator
    // included; what does not fit is refused here, before anything is unpacked or recorded.
    const std::u16string base = libraryDir.toStdU16String();
    if (downloads.isEmpty() || base.size() >= archive::kPathUnits - 1
        || !isAuthenticDownload(archivePath, QStringLiteral("home.zip")))
        return;
    archive::ArchiveReader *reader = archive::openArchive(archivePath.toStdU16String());
    if (!reader)
        return;
    archive::setBaseDirectory(reader, base);
    archive::ArchiveEntry entry;
    archive::describeEntry(reader, -1, entry);
    const int count = entry.index;
    for (int i = 0; i < count; ++i) {
        archive::describeEntry(reader, i, entry);
        archive::extractEntry(reader, i, entry.name);
    }
    archive::closeArchive(reader);
    writeRegString(pluginKey(), QStringLiteral("InstallLibdir"), libraryDir);
}

bool InstallWorker::replaceModule(const QString &source, const QString &target, const QString &name)
{
    if (downloads.isEmpty() || !isAuthenticDownload(source, name))
        return false;
    // The new module is copied beside the old one first, so that a failed copy never leaves a
    // broken module, or none, where a working one was.
    const QString incoming = target + QStringLiteral(".new");
    QFile::remove(incoming);
    if (!QFile::copy(source, incoming))
        return false;
    if ((QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(incoming, target)) {
        QFile::remove(incoming);
        return false;
    }
    return true;
}

void InstallWorker::installVersion(const QString &label, const QString &pluginDir)
{
    if (!QDir(pluginDir).exists() && !QDir().mkpath(pluginDir))
        return;

    const QString name = moduleName(label);
    const QString source = localPath(downloads + QLatin1Char('\\') + name);
    const QString target = localPath(pluginDir + QLatin1Char('\\') + name);
    if (replaceModule(source, target, name)) {
        const QString key = pluginVersionKey(label);
        writeRegString(key, QStringLiteral("Installdir"), pluginDir);
        if (readRegString(RegistryRoot::CurrentUser, key, QStringLiteral("autocheckversion"))
                .isEmpty())
            writeRegString(key, QStringLiteral("autocheckversion"), QStringLiteral("1"));
    }

    if (!window.hosts.contains(label))
        return;
    const QString hostDir = window.hosts.value(label).absolutePath();
    for (const HostFile &file : hostFiles) {
        const QString to = localPath(hostDir + QLatin1String(file.target));
        const QString from = localPath(libraryDir + QLatin1String(file.source));
        if (QFile::exists(to))
            QFile::remove(to);
        QFile::copy(from, to);
    }
}
