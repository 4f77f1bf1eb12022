#include "localcopies.h"

#include "common/localpath.h"
#include "common/setuplog.h"
#include "downgradeconsent.h"
#include "download/downloaddirectory.h"
#include "downloadverifier.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "olderdownload.h"

#include <QDir>

using namespace pluginlayout;

LocalCopies::LocalCopies(const InstallSelection &selection, Purpose purpose, bool forAllUsers)
    : selection(selection)
    , purpose(purpose)
    , forAllUsers(forAllUsers)
{
}

QString LocalCopies::labelOf(const QString &fileName) const
{
    for (auto row = selection.cbegin(); row != selection.cend(); ++row) {
        const bool named = row.key() == libraryLabel() ? fileName == archiveName()
                                                       : fileName == moduleName(row.key());
        if (named && row.value().first)
            return row.key();
    }
    return QString();
}

bool LocalCopies::isInstalled(const QString &label, const QString &fileName,
                              const QByteArray &signature)
{
    const QString directory = selection.value(label).second.absolutePath();
    if (label != libraryLabel())
        return verifiesAgainst(localPath(directory + QLatin1Char('\\') + fileName), signature,
                               fileName);
    // A library that a run cut short, or one elsewhere, is no installation of this archive.
    return pluginrecord::interruptedLibraryDirectory().isEmpty()
        && QDir(pluginrecord::libraryDirectory()) == QDir(directory)
        && !pluginrecord::librarySignature().isEmpty()
        && pluginrecord::librarySignature() == pluginrecord::signatureDigest(signature);
}

BodyDecision LocalCopies::decide(const QString &fileName, const QByteArray &signature)
{
    using Kind = BodyDecision::Kind;
    const QString label = labelOf(fileName);
    if (label.isEmpty())
        return {purpose == Purpose::Check ? Kind::Stop : Kind::Fetch};
    if (downgrades && purpose != Purpose::Check && !downgrades->allows(label)) {
        if (const std::optional<OlderDownload> older = olderDownload(label, signature)) {
            setuplog::write(QStringLiteral("%1: the download is older than what is installed; "
                                           "its body is not fetched")
                                .arg(label));
            downgrades->noteOlderBeforeBody(*older);
            return {Kind::Stop};
        }
    }
    const bool library = label == libraryLabel();
    // A repair looks at every file of the library, which only the archive itself can tell.
    const bool installed =
        !(library && purpose == Purpose::Repair) && isInstalled(label, fileName, signature);
    (installed ? current : outdated).append(label);
    if (purpose == Purpose::Check)
        return {Kind::Stop};
    const QString cached = downloadedFilePath(fileName);
    const bool cacheHolds = !cached.isEmpty() && verifiesAgainst(cached, signature, fileName);
    // The scripts and icons of a library for all users come from its verified archive, never
    // from its folder: without the archive kept, the body comes again.
    if (installed && !(library && forAllUsers && !cacheHolds))
        return {library && cacheHolds ? Kind::TakeCached : Kind::AlreadyInstalled};
    return {cacheHolds ? Kind::TakeCached : Kind::Fetch};
}
