#include "publishrun.h"

#include "archive/libraryindex.h"
#include "hosts/pluginlayout.h"
#include "libraryarchivecheck.h"
#include "manifestrefresh.h"
#include "minisignsecretkey.h"
#include "platform/passwordprompt.h"
#include "programversion.h"
#include "releasecontents.h"
#include "releasesigner.h"
#include "verify/releaseversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isEmptyOrMissing(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    return info.isDir()
        && QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                | QDir::System);
}

} // namespace

PublishRun::PublishRun(const Options &options, QTextStream &out, QTextStream &err)
    : m_options(options)
    , m_out(out)
    , m_err(err)
{
}

int PublishRun::fail(int code, const QString &message)
{
    m_err << "brixelle-publish: " << message << '\n';
    m_err.flush();
    return code;
}

bool PublishRun::sign(ReleaseSigner &signer, const QString &path, const QString &downloadName)
{
    if (signer.sign(path, downloadName))
        return true;
    fail(WriteFailed, QStringLiteral("%1 was not signed: %2").arg(shown(path), signer.why()));
    return false;
}

int PublishRun::run()
{
    const std::optional<verify::ReleaseVersion> version =
        verify::ReleaseVersion::parse(m_options.version.toStdString());
    if (!version || version->isNone())
        return fail(BadCommandLine,
                    QStringLiteral("--version %1 is not a version (one to four numbers with dots "
                                   "between them, such as 1.2 or 2027.1.0.3)")
                        .arg(m_options.version));
    std::optional<verify::ReleaseVersion> last = verify::ReleaseVersion::none();
    if (m_options.lastVersion != QStringLiteral("none"))
        last = verify::ReleaseVersion::parse(m_options.lastVersion.toStdString());
    if (!last)
        return fail(BadCommandLine,
                    QStringLiteral("--last-version %1 is not a version, nor \"none\" for a first "
                                   "release")
                        .arg(m_options.lastVersion));
    const QString versionText = QString::fromStdString(version->toString());
    const QString lastText =
        last->isNone() ? QStringLiteral("none") : QString::fromStdString(last->toString());
    // The setup refuses to replace a release with an older one, and treats an equal one as
    // already installed: such a release would reach nobody.
    if (!(*version > *last))
        return fail(NotNewer,
                    QStringLiteral("version %1 is not newer than the last one published, %2; "
                                   "nothing was written")
                        .arg(versionText, lastText));

    ReleaseContents release;
    if (!release.read(m_options.releaseFolder))
        return fail(ReleaseRefused, release.problem());
    if (!release.installer.isEmpty() && m_options.installerUrl.isEmpty())
        return fail(BadCommandLine,
                    QStringLiteral("the release holds brixelle-setup.exe: give --installer-url, "
                                   "where the package manager will download it from"));
    if (!release.installer.isEmpty()) {
        // The package manager tells what is installed by the version the program's Apps &
        // features entry shows, which is the program's own.
        const QString stated = programProductVersion(release.installer);
        const std::optional<verify::ReleaseVersion> programVersion =
            verify::ReleaseVersion::parse(stated.toStdString());
        if (!programVersion || *programVersion != *version)
            return fail(ReleaseRefused,
                        QStringLiteral("brixelle-setup.exe states version %1, not %2: the "
                                       "package manager would never see this release installed")
                            .arg(stated.isEmpty() ? QStringLiteral("none") : stated, versionText));
    }
    const QString outFolder = QDir(m_options.outFolder).absolutePath();
    if (!isEmptyOrMissing(outFolder))
        return fail(BadCommandLine,
                    QStringLiteral("%1 already holds files: give a new or empty folder")
                        .arg(shown(outFolder)));
    if (outFolder.startsWith(release.folder + QLatin1Char('/')) || outFolder == release.folder)
        return fail(BadCommandLine,
                    QStringLiteral("the upload folder cannot be inside the "
                                   "release folder"));

    MinisignSecretKey key;
    QFile keyFile(m_options.secretKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(KeyUnusable,
                    QStringLiteral("the secret key %1 cannot be read: %2")
                        .arg(shown(m_options.secretKeyFile), keyFile.errorString()));
    if (key.read(keyFile.readAll().toStdString()) != MinisignSecretKey::Problem::None)
        return fail(
            KeyUnusable,
            QStringLiteral("%1 is not a minisign secret key").arg(shown(m_options.secretKeyFile)));
    std::string password = m_options.password.toStdString();
    if (key.isProtected() && !m_options.passwordGiven
        && !platform::askPassword(
            "Password for " + shown(m_options.secretKeyFile).toStdString() + ": ", password))
        return fail(KeyUnusable,
                    QStringLiteral("the key %1 is protected by a password: type it on the "
                                   "terminal or give it in BRIXELLE_KEY_PASSWORD")
                        .arg(shown(m_options.secretKeyFile)));
    switch (key.unlock(password)) {
    case MinisignSecretKey::Problem::None:
        break;
    case MinisignSecretKey::Problem::WrongPassword:
        return fail(KeyUnusable,
                    QStringLiteral("the password does not open the key %1")
                        .arg(shown(m_options.secretKeyFile)));
    default:
        return fail(KeyUnusable,
                    QStringLiteral("the key %1 is damaged or of a kind not known")
                        .arg(shown(m_options.secretKeyFile)));
    }
    const QString publicKey = QString::fromStdString(key.publicKeyLine());
    m_out << "Signing with the key " << publicKey << '\n';
    if (publicKey != QStringLiteral(BRIXELLE_TRUSTED_KEY).trimmed())
        m_out << "Note: the setup built here trusts another key; only a setup built with "
                 "-DBRIXELLE_TRUSTED_KEY="
              << publicKey << " accepts this release\n";

    // Everything goes into a folder of its own first, and takes the upload folder's name only
    // once whole.
    const QString staging = outFolder + QStringLiteral(".partial");
    if (QFileInfo::exists(staging) && !QDir(staging).removeRecursively())
        return fail(
            WriteFailed,
            QStringLiteral("%1, left by an earlier run, cannot be removed").arg(shown(staging)));
    const QString homedir = staging + QStringLiteral("/homedir");
    if (!QDir().mkpath(homedir + QStringLiteral("/plugins")))
        return fail(WriteFailed, QStringLiteral("%1 cannot be made").arg(shown(staging)));
    const auto copy = [this](const QString &from, const QString &to) {
        QFile source(from);
        if (source.copy(to))
            return true;
        fail(WriteFailed,
             QStringLiteral("%1 cannot be copied to %2: %3")
                 .arg(shown(from), shown(to), source.errorString()));
        return false;
    };

    // The archive is checked as it will be uploaded: the copy, not the maker's file.
    const QString library = homedir + QLatin1Char('/') + pluginlayout::archiveName();
    if (!copy(release.library, library))
        return WriteFailed;
    LibraryArchiveCheck archiveCheck;
    if (!archiveCheck.check(library)) {
        QDir(staging).removeRecursively();
        return fail(ReleaseRefused,
                    QStringLiteral("%1 is refused: %2; nothing was published")
                        .arg(pluginlayout::archiveName(), archiveCheck.problem()));
    }
    m_out << pluginlayout::archiveName() << ": " << archiveCheck.entryCount()
          << " entries, every one the setup will install as it is named\n";

    ReleaseSigner signer(key, versionText);
    if (!sign(signer, library, pluginlayout::archiveName()))
        return WriteFailed;
    QStringList uploaded = {pluginlayout::archiveName()};

    // The index an update fetches the changed entries by, of the very archive uploaded, and
    // read back as the setup will read it before it is signed.
    const QString indexName = pluginlayout::archiveName() + QStringLiteral(".index");
    archive::LibraryIndex index;
    std::string why;
    if (!archive::LibraryIndex::fromArchive(shown(library).toStdU16String(), index, why))
        return fail(WriteFailed,
                    QStringLiteral("the library's index cannot be made: %1")
                        .arg(QString::fromStdString(why)));
    const std::string indexText = index.toText();
    archive::LibraryIndex readBack;
    if (!archive::LibraryIndex::parse(indexText, readBack, why) || readBack != index
        || readBack.archiveSize != static_cast<std::uint64_t>(QFileInfo(library).size()))
        return fail(WriteFailed,
                    QStringLiteral("the library's index does not read back as "
                                   "written: %1")
                        .arg(QString::fromStdString(why)));
    QSaveFile indexFile(homedir + QLatin1Char('/') + indexName);
    if (!indexFile.open(QIODevice::WriteOnly)
        || indexFile.write(indexText.data(), static_cast<qint64>(indexText.size())) < 0
        || !indexFile.commit())
        return fail(WriteFailed,
                    QStringLiteral("the library's index cannot be written: %1")
                        .arg(indexFile.errorString()));
    if (!sign(signer, indexFile.fileName(), indexName))
        return WriteFailed;
    uploaded.append(indexName);
    for (auto module = release.modules.cbegin(); module != release.modules.cend(); ++module) {
        const QString relative = pluginlayout::modulePathOnServer(module.key());
        const QString path = homedir + QLatin1Char('/') + relative;
        if (!copy(module.value(), path)
            || !sign(signer, path, pluginlayout::moduleName(module.key())))
            return WriteFailed;
        uploaded.append(relative);
    }

    if (!release.installer.isEmpty()) {
        const QString installer = staging + QStringLiteral("/brixelle-setup.exe");
        if (!copy(release.installer, installer)
            || !sign(signer, installer, QStringLiteral("brixelle-setup.exe")))
            return WriteFailed;
        ManifestRefresh manifests;
        if (!manifests.write(versionText, installer, m_options.installerUrl,
                             staging + QStringLiteral("/winget")))
            return fail(WriteFailed, manifests.problem());
    }

    if (QFileInfo::exists(outFolder) && !QDir().rmdir(outFolder))
        return fail(WriteFailed, QStringLiteral("%1 cannot be replaced").arg(shown(outFolder)));
    if (!QDir().rename(staging, outFolder))
        return fail(
            WriteFailed,
            QStringLiteral("%1 cannot be renamed to %2").arg(shown(staging), shown(outFolder)));

    m_out << "Published version " << versionText << " (the last was " << lastText << ")\n";
    for (const QString &file : uploaded)
        m_out << "  " << file << " and " << file << ".minisig\n";
    m_out << "Upload the folder " << shown(outFolder + QStringLiteral("/homedir"))
          << " as http://<host>/homedir/\n";
    if (!release.installer.isEmpty())
        m_out << "The package manager's manifests are in "
              << shown(outFolder + QStringLiteral("/winget")) << "; the setup program is "
              << shown(outFolder + QStringLiteral("/brixelle-setup.exe")) << ", for "
              << m_options.installerUrl << '\n';
    m_out.flush();
    return Published;
}
