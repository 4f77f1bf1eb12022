#include "installdefaults.h"

#include "archive/archiveentry.h"
#include "archive/portablename.h"
#include "common/localpath.h"
#include "common/userhome.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "platform/account.h"

#include <QDir>

using namespace pluginlayout;

namespace installdefaults {

// The result of writing the default is ignored: if it fails, the caller still gets the address and
// the next call tries again. The address must end in a slash, because callers append file names to
// it directly.
QString downloadBaseAddress()
{
    QString base = readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), hostPathValue());
    if (base.isEmpty()) {
        base = QStringLiteral("http://%1/homedir/").arg(QStringLiteral(BRIXELLE_DOWNLOAD_HOST));
        writeRegString(pluginKey(), hostPathValue(), base);
    }
    return base;
}

// The checks run in order and the first problem is returned, so the later ones can rely on a
// non-empty, absolute path. Surrounding spaces are trimmed before the test, so a caller has to
// trim the text too before using it as the directory.
Phrase directoryProblem(const QString &label, const QString &text)
{
    const QString path = localPath(text.trimmed());
    if (path.isEmpty())
        return Phrase::translate("InstallDefaults", "Please choose a directory for %1.")
            .arg(shownLabel(label));
    if (!QDir::isAbsolutePath(path))
        return Phrase::translate("InstallDefaults",
                                 "The directory for %1 must be a full path, such as %2.")
            .arg(shownLabel(label))
            .arg(QDir::toNativeSeparators(userHomePath() + QStringLiteral("/Brixelle")));
    if (!archive::isPortablePath(path.toStdU16String()))
        return Phrase::translate(
                   "InstallDefaults",
                   "The directory for %1 has a name that Windows reserves or cannot "
                   "hold (such as NUL, COM1, a name ending in a dot or a space, or one "
                   "with one of :<>\"|?*).")
            .arg(shownLabel(label));
    // What is recorded must read back whole, and the library's files must fit the paths of
    // the archive layer.
    const QString absolute = QDir(path).absolutePath();
    // The library has to meet both limits and so takes the smaller; a version has only the
    // registry's. A path of exactly limit characters passes.
    const int limit = label == libraryLabel()
        ? qMin(kMaxRecordedUnits, int(archive::kPathUnits) - 2)
        : kMaxRecordedUnits;
    if (absolute.size() > limit)
        return Phrase::translate("InstallDefaults",
                                 "The directory for %1 is too long: at most %2 characters.")
            .arg(shownLabel(label))
            .arg(limit);
    return Phrase();
}

QString pluginDirectory(const QString &label, const QDir &host)
{
    const QString recorded = pluginrecord::pluginDirectory(label);
    if (!recorded.isEmpty())
        return recorded;
    return QDir(localPath(host.absolutePath() + QStringLiteral("\\plugins/"))).absolutePath();
}

QString libraryDirectory(bool forAllUsers)
{
    const QString recorded = pluginrecord::libraryDirectory();
    if (!recorded.isEmpty())
        return recorded;
    const QString base = forAllUsers
        ? QString::fromStdU16String(platform::sharedDocumentsDirectory())
        : userHomePath();
    // Without a folder to put it in, the field stays empty for the user to fill, never a path
    // from the root.
    if (base.isEmpty())
        return QString();
    return QDir::toNativeSeparators(base + QStringLiteral("/Brixelle/"));
}

} // namespace installdefaults
