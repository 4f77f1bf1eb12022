#include "appsentry.h"

#include "common/localpath.h"
#include "common/setuplog.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "machinerecord.h"
#include "platform/files.h"
#include "platform/keptcopy.h"
#include "platform/systemerror.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using platform::RegistryRoot;

// The resources of a static library are registered by hand, outside any namespace.
static void initUserValuesResource()
{
    Q_INIT_RESOURCE(uservalues);
}

namespace appsentry {

namespace {

const Phrase kWhat = Phrase::translate("AppsEntry", "Apps & features");

// For the current user, or for all users of the machine.
QStringList recordedVersions(const HostTable &hosts)
{
    QStringList recorded = pluginrecord::versions(hosts);
    for (const QString &label : machinerecord::versions(hosts)) {
        if (!recorded.contains(label))
            recorded.append(label);
    }
    return recorded;
}

// Bytes of the files below a folder; links are counted as themselves, never followed.
qint64 bytesBelow(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

// What the plug-in takes on the disk: the library, and per version its module and the files
// copied into 3ds Max.
quint32 estimatedKilobytes(const HostTable &hosts, const QStringList &versions,
                           const QString &library)
{
    qint64 bytes = library.isEmpty() ? 0 : bytesBelow(localPath(library));
    for (const QString &label : versions) {
        const QString pluginDir = pluginrecord::pluginDirectory(label);
        bytes +=
            QFileInfo(localPath(pluginDir + QLatin1Char('\\') + pluginlayout::moduleName(label)))
                .size();
        for (const pluginlayout::HostFile &file : pluginlayout::hostFiles)
            bytes += QFileInfo(localPath(hosts.value(label).absolutePath()
                                         + QString::fromLatin1(file.target)))
                         .size();
    }
    return quint32(qMin<qint64>((bytes + 1023) / 1024, 0xffffffff));
}

// Writes `program` as the file `target`, beside it first, so that a kill leaves the old file or
// the new one; where files carry a mode, it gets that of this program. Why it could not, or
// empty.
QString placeProgram(const QString &program, const QString &target)
{
    const QString incoming = target + pluginlayout::incomingSuffix();
    QString why;
    // A leading colon marks a Qt resource, which only QFile can read. QFile::copy() refuses to
    // overwrite, so a file left behind by a killed run has to go first.
    if (program.startsWith(QLatin1Char(':'))) {
        platform::removeFile(incoming.toStdU16String());
        QFile resource(program);
        if (!resource.copy(incoming))
            why = resource.errorString();
    } else if (!platform::copyFile(program.toStdU16String(), incoming.toStdU16String())) {
        why = QString::fromStdU16String(platform::lastErrorText());
    }
    // A file copied out of a resource is read-only, so the mode is set here in either case. It is
    // done before the replacement, so that the target never appears with the wrong permissions.
    if (why.isEmpty()
        && !QFile::setPermissions(incoming,
                                  QFile::permissions(QCoreApplication::applicationFilePath())))
        why = QStringLiteral("its permissions could not be set");
    // The target is touched only now, when the new file is complete; after any earlier failure the
    // old one stays as it was.
    if (why.isEmpty() && !platform::replaceFile(incoming.toStdU16String(), target.toStdU16String()))
        why = QString::fromStdU16String(platform::lastErrorText());
    // The reason is already held in words, so this clean-up cannot change what is reported.
    if (!why.isEmpty())
        platform::removeFile(incoming.toStdU16String());
    return why;
}

bool placeKeptCopy(SetupReport &report)
{
    // Must come before the resource path below is used, otherwise the user values program is not
    // found.
    initUserValuesResource();
    const QString copy = keptCopy();
    const QString folder = QFileInfo(copy).absolutePath();
    // The result is not looked at: a folder that could not be made shows up as a failed copy
    // below, with its reason.
    QDir().mkpath(folder);
    // The kept copy cannot replace its own file; the program beside it is always brought up to
    // date, as a copy kept by an older setup may lack it.
    QString why =
        isKeptCopy() ? QString() : placeProgram(QCoreApplication::applicationFilePath(), copy);
    // Skipped when the setup itself could not be placed, so that the report names the first
    // failure.
    if (why.isEmpty())
        why = placeProgram(QStringLiteral(":/deploy/brixelle-user-values.exe"),
                           keptUserValuesProgram());
    if (!why.isEmpty()) {
        report.fail(kWhat,
                    Phrase::translate("AppsEntry", "the setup could not be kept in %1: %2")
                        .arg(QDir::toNativeSeparators(folder))
                        .arg(why));
        // Tells update() to leave the entry unwritten, as its commands could name a program that
        // is not there.
        return false;
    }
    return true;
}

void writeEntry(const HostTable &hosts, const QStringList &versions, SetupReport &report)
{
    const QString library =
        readRegString(RegistryRoot::CurrentUser, pluginKey(), pluginlayout::libraryDirValue());
    const QString copy = QLatin1Char('"') + QDir::toNativeSeparators(keptCopy()) + QLatin1Char('"');
    const QString key = uninstallKey();
    const QString quietRemoval = machinerecord::exists()
        ? QStringLiteral(" --uninstall --all-versions --all-users --quiet")
        : QStringLiteral(" --uninstall --all-versions --quiet");
    const bool written = writeMachineString(key, QStringLiteral("DisplayName"), displayName())
        && writeMachineString(key, QStringLiteral("DisplayVersion"),
                              QStringLiteral(BRIXELLE_VERSION))
        && writeMachineString(key, QStringLiteral("Publisher"), publisher())
        && writeMachineString(key, QStringLiteral("DisplayIcon"),
                              QDir::toNativeSeparators(keptCopy()))
        && writeMachineString(key, QStringLiteral("InstallDate"),
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
        && writeMachineString(key, QStringLiteral("InstallLocation"),
                              QDir::toNativeSeparators(library))
        && writeMachineNumber(key, QStringLiteral("EstimatedSize"),
                              estimatedKilobytes(hosts, versions, library))
        && writeMachineString(key, QStringLiteral("UninstallString"),
                              copy + QStringLiteral(" --open uninstall"))
        && writeMachineString(key, QStringLiteral("QuietUninstallString"), copy + quietRemoval)
        // A program that Windows did not install itself has one command for Change, Modify and
        // Repair: this one, which verifies every file and puts back what differs.
        && writeMachineString(key, QStringLiteral("ModifyPath"), copy + QStringLiteral(" --repair"))
        && writeMachineNumber(key, QStringLiteral("NoRepair"), 0);
    if (!written) {
        report.fail(kWhat,
                    withReason(Phrase::translate("AppsEntry", "the entry could not be written"),
                               registryFailure()));
        return;
    }
    setuplog::write(
        QStringLiteral("%1: entry written for %2").arg(kWhat.english(), versions.join(", ")));
}

void removeEntry(SetupReport &report)
{
    // The entry goes before the files. If it cannot be removed, the kept copy stays too, so that
    // the entry's uninstall command still has a program to start.
    if (!deleteMachineTree(uninstallKey())) {
        report.fail(kWhat,
                    withReason(Phrase::translate("AppsEntry", "the entry could not be removed"),
                               registryFailure()));
        return;
    }
    const QString folder = QFileInfo(keptCopy()).absolutePath();
    if (!QFileInfo::exists(folder))
        return;
    // Filled on failure with the reason, but possibly on success as well, with a remark about
    // something left over.
    std::u16string why;
    const bool removed = isKeptCopy()
        ? platform::removeKeptCopyOfRunningProgram(setuplog::path().toStdU16String(), why)
        : platform::removeKeptCopyFolder(why);
    const QString reason = QString::fromStdU16String(why);
    // Three outcomes: not removed is a failure; removed with a remark is a note in the report;
    // removed without one goes to the log alone, where the kept copy adds that the removal waits
    // for its own end.
    if (!removed)
        report.fail(kWhat,
                    Phrase::translate("AppsEntry", "the setup kept in %1 stays: %2")
                        .arg(QDir::toNativeSeparators(folder))
                        .arg(reason));
    else if (!reason.isEmpty())
        report.note(kWhat,
                    Phrase::translate("AppsEntry", "the setup kept in %1 is removed, but %2")
                        .arg(QDir::toNativeSeparators(folder))
                        .arg(reason));
    else
        setuplog::write(QStringLiteral("%1: the setup kept in %2 is removed%3")
                            .arg(kWhat.english(), QDir::toNativeSeparators(folder),
                                 isKeptCopy() ? QStringLiteral(" once it has ended") : QString()));
}

} // namespace

QString uninstallKey()
{
    return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")
        + QStringLiteral(BRIXELLE_UNINSTALL_KEY);
}

QString displayName()
{
    return QStringLiteral(BRIXELLE_DISPLAY_NAME);
}

QString publisher()
{
    return QStringLiteral(BRIXELLE_PUBLISHER);
}

QString keptCopy()
{
    // The entry's commands, placeKeptCopy() and isKeptCopy() all take the path from here, so they
    // cannot disagree on the name.
    return localPath(QString::fromStdU16String(platform::keptCopyDirectory())
                     + QStringLiteral("\\brixelle-setup.exe"));
}

QString keptUserValuesProgram()
{
    return localPath(QString::fromStdU16String(platform::keptCopyDirectory())
                     + QStringLiteral("\\brixelle-user-values.exe"));
}

bool isKeptCopy()
{
    const QFileInfo self(QCoreApplication::applicationFilePath());
    const QFileInfo copy(keptCopy());
    // canonicalFilePath() is empty for a missing file, hence the test for existence first.
    // Canonical paths see through links, and case is ignored as Windows file names do not depend
    // on it.
    return copy.exists()
        && self.canonicalFilePath().compare(copy.canonicalFilePath(), Qt::CaseInsensitive) == 0;
}

void update(const HostTable &hosts, SetupReport &report)
{
    const QStringList versions = recordedVersions(hosts);
    // Versions recorded for the machine count here too, so removing the plug-in for one user alone
    // does not take the entry away while others still have it.
    if (versions.isEmpty()) {
        removeEntry(report);
        return;
    }
    if (placeKeptCopy(report))
        writeEntry(hosts, versions, report);
}

int removeKeptCopyAfterExit(const QStringList &arguments)
{
    bool isNumber = false;
    const unsigned long processId = arguments.value(0).toULong(&isNumber);
    if (arguments.size() != 2 || !isNumber)
        return 1;
    setuplog::useFile(arguments.at(1));
    setuplog::open();
    std::u16string why;
    const QString folder =
        QDir::toNativeSeparators(QString::fromStdU16String(platform::keptCopyDirectory()));
    const auto stillWanted = [] {
        return readRegString(RegistryRoot::LocalMachine, uninstallKey(),
                             QStringLiteral("UninstallString"))
            .isEmpty();
    };
    if (!platform::removeKeptCopyAfter(processId, stillWanted, why)) {
        setuplog::write(QStringLiteral("error: %1: the setup kept in %2 stays: %3")
                            .arg(kWhat.english(), folder, QString::fromStdU16String(why)));
        platform::leaveCleanerFolder();
        return 5;
    }
    platform::leaveCleanerFolder();
    setuplog::write(
        QStringLiteral("%1: the setup kept in %2 is removed").arg(kWhat.english(), folder));
    return 0;
}

} // namespace appsentry
