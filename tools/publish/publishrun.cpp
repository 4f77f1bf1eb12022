#include "publishrun.h"

#include "hosts/pluginlayout.h"
#include "libraryarchivecheck.h"
#include "libraryindexfile.h"
#include "manifestrefresh.h"
#include "platform/passwordprompt.h"
#include "programversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

int PublishRun::run()
{
    using Step = int (PublishRun::*)();
    static constexpr Step steps[] = {
        // Everything given is checked before anything is written,
        &PublishRun::checkVersions,
        &PublishRun::checkRelease,
        &PublishRun::checkUploadFolder,
        &PublishRun::unlockKey,
        // then the release is copied and signed into a folder of its own,
        &PublishRun::makeStaging,
        &PublishRun::addLibrary,
        &PublishRun::addLibraryIndex,
        &PublishRun::addModules,
        &PublishRun::addInstaller,
        // which takes the upload folder's name only once whole.
        &PublishRun::placeUploadFolder,
    };
    for (const Step step : steps) {
        const int code = (this->*step)();
        if (code != Published)
            return code;
    }
    report();
    return Published;
}

int PublishRun::fail(int code, const QString &message)
{
    m_err << "brixelle-publish: " << message << '\n';
    m_err.flush();
    return code;
}

bool PublishRun::copy(const QString &from, const QString &to)
{
    QFile source(from);
    if (source.copy(to))
        return true;
    fail(WriteFailed,
         QStringLiteral("%1 cannot be copied to %2: %3")
             .arg(shown(from), shown(to), source.errorString()));
    return false;
}

bool PublishRun::sign(const QString &path, const QString &downloadName)
{
    if (m_signer->sign(path, downloadName))
        return true;
    fail(WriteFailed, QStringLiteral("%1 was not signed: %2").arg(shown(path), m_signer->why()));
    return false;
}

int PublishRun::checkVersions()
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
    m_version = *version;
    m_versionText = QString::fromStdString(version->toString());
    m_lastText = last->isNone() ? QStringLiteral("none") : QString::fromStdString(last->toString());
    // The setup refuses to replace a release with an older one, and treats an equal one as
    // already installed: such a release would reach nobody.
    if (!(*version > *last))
        return fail(NotNewer,
                    QStringLiteral("version %1 is not newer than the last one published, %2; "
                                   "nothing was written")
                        .arg(m_versionText, m_lastText));
    return Published;
}

int PublishRun::checkRelease()
{
    if (!m_release.read(m_options.releaseFolder))
        return fail(ReleaseRefused, m_release.problem());
    if (m_release.installer.isEmpty())
        return Published;
    if (m_options.installerUrl.isEmpty())
        return fail(BadCommandLine,
                    QStringLiteral("the release holds brixelle-setup.exe: give --installer-url, "
                                   "where the package manager will download it from"));
    // The package manager tells what is installed by the version the program's Apps & features
    // entry shows, which is the program's own.
    const QString stated = programProductVersion(m_release.installer);
    const std::optional<verify::ReleaseVersion> programVersion =
        verify::ReleaseVersion::parse(stated.toStdString());
    if (!programVersion || *programVersion != m_version)
        return fail(ReleaseRefused,
                    QStringLiteral("brixelle-setup.exe states version %1, not %2: the package "
                                   "manager would never see this release installed")
                        .arg(stated.isEmpty() ? QStringLiteral("none") : stated, m_versionText));
    return Published;
}

int PublishRun::checkUploadFolder()
{
    m_uploadFolder = QDir(m_options.outFolder).absolutePath();
    if (!isEmptyOrMissing(m_uploadFolder))
        return fail(BadCommandLine,
                    QStringLiteral("%1 already holds files: give a new or empty folder")
                        .arg(shown(m_uploadFolder)));
    if (m_uploadFolder.startsWith(m_release.folder + QLatin1Char('/'))
        || m_uploadFolder == m_release.folder)
        return fail(BadCommandLine,
                    QStringLiteral("the upload folder cannot be inside the release folder"));
    return Published;
}

int PublishRun::unlockKey()
{
    const QString keyPath = shown(m_options.secretKeyFile);
    QFile keyFile(m_options.secretKeyFile);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(KeyUnusable,
                    QStringLiteral("the secret key %1 cannot be read: %2")
                        .arg(keyPath, keyFile.errorString()));
    if (m_key.read(keyFile.readAll().toStdString()) != MinisignSecretKey::Problem::None)
        return fail(KeyUnusable, QStringLiteral("%1 is not a minisign secret key").arg(keyPath));
    std::string password = m_options.password.toStdString();
    if (m_key.isProtected() && !m_options.passwordGiven
        && !platform::askPassword("Password for " + keyPath.toStdString() + ": ", password))
        return fail(KeyUnusable,
                    QStringLiteral("the key %1 is protected by a password: type it on the "
                                   "terminal or give it in BRIXELLE_KEY_PASSWORD")
                        .arg(keyPath));
    switch (m_key.unlock(password)) {
    case MinisignSecretKey::Problem::None:
        break;
    case MinisignSecretKey::Problem::WrongPassword:
        return fail(KeyUnusable,
                    QStringLiteral("the password does not open the key %1").arg(keyPath));
    default:
        return fail(KeyUnusable,
                    QStringLiteral("the key %1 is damaged or of a kind not known").arg(keyPath));
    }
    const QString publicKey = QString::fromStdString(m_key.publicKeyLine());
    m_out << "Signing with the key " << publicKey << '\n';
    if (publicKey != QStringLiteral(BRIXELLE_TRUSTED_KEY).trimmed())
        m_out << "Note: the setup built here trusts another key; only a setup built with "
                 "-DBRIXELLE_TRUSTED_KEY="
              << publicKey << " accepts this release\n";
    m_signer.emplace(m_key, m_versionText);
    return Published;
}

// A run that failed or was killed left only this folder.
int PublishRun::makeStaging()
{
    m_staging = m_uploadFolder + QStringLiteral(".partial");
    if (QFileInfo::exists(m_staging) && !QDir(m_staging).removeRecursively())
        return fail(
            WriteFailed,
            QStringLiteral("%1, left by an earlier run, cannot be removed").arg(shown(m_staging)));
    m_homedir = m_staging + QStringLiteral("/homedir");
    if (!QDir().mkpath(m_homedir + QStringLiteral("/plugins")))
        return fail(WriteFailed, QStringLiteral("%1 cannot be made").arg(shown(m_staging)));
    return Published;
}

// The archive is checked as it will be uploaded: the copy, not the maker's file.
int PublishRun::addLibrary()
{
    const QString library = m_homedir + QLatin1Char('/') + pluginlayout::archiveName();
    if (!copy(m_release.library, library))
        return WriteFailed;
    LibraryArchiveCheck archiveCheck;
    if (!archiveCheck.check(library)) {
        QDir(m_staging).removeRecursively();
        return fail(ReleaseRefused,
                    QStringLiteral("%1 is refused: %2; nothing was published")
                        .arg(pluginlayout::archiveName(), archiveCheck.problem()));
    }
    m_out << pluginlayout::archiveName() << ": " << archiveCheck.entryCount()
          << " entries, every one the setup will install as it is named\n";
    if (!sign(library, pluginlayout::archiveName()))
        return WriteFailed;
    m_uploaded.append(pluginlayout::archiveName());
    return Published;
}

int PublishRun::addLibraryIndex()
{
    const QString indexName = pluginlayout::archiveName() + QStringLiteral(".index");
    const QString indexPath = m_homedir + QLatin1Char('/') + indexName;
    LibraryIndexFile index;
    if (!index.write(m_homedir + QLatin1Char('/') + pluginlayout::archiveName(), indexPath))
        return fail(WriteFailed, index.problem());
    if (!sign(indexPath, indexName))
        return WriteFailed;
    m_uploaded.append(indexName);
    return Published;
}

int PublishRun::addModules()
{
    for (auto module = m_release.modules.cbegin(); module != m_release.modules.cend(); ++module) {
        const QString relative = pluginlayout::modulePathOnServer(module.key());
        const QString path = m_homedir + QLatin1Char('/') + relative;
        if (!copy(module.value(), path) || !sign(path, pluginlayout::moduleName(module.key())))
            return WriteFailed;
        m_uploaded.append(relative);
    }
    return Published;
}

int PublishRun::addInstaller()
{
    if (m_release.installer.isEmpty())
        return Published;
    const QString installer = m_staging + QLatin1Char('/') + ReleaseContents::installerName();
    if (!copy(m_release.installer, installer) || !sign(installer, ReleaseContents::installerName()))
        return WriteFailed;
    ManifestRefresh manifests;
    if (!manifests.write(m_versionText, installer, m_options.installerUrl,
                         m_staging + QStringLiteral("/winget")))
        return fail(WriteFailed, manifests.problem());
    return Published;
}

int PublishRun::placeUploadFolder()
{
    if (QFileInfo::exists(m_uploadFolder) && !QDir().rmdir(m_uploadFolder))
        return fail(WriteFailed,
                    QStringLiteral("%1 cannot be replaced").arg(shown(m_uploadFolder)));
    if (!QDir().rename(m_staging, m_uploadFolder))
        return fail(WriteFailed,
                    QStringLiteral("%1 cannot be renamed to %2")
                        .arg(shown(m_staging), shown(m_uploadFolder)));
    return Published;
}

void PublishRun::report()
{
    m_out << "Published version " << m_versionText << " (the last was " << m_lastText << ")\n";
    for (const QString &file : qAsConst(m_uploaded))
        m_out << "  " << file << " and " << file << ".minisig\n";
    m_out << "Upload the folder " << shown(m_uploadFolder + QStringLiteral("/homedir"))
          << " as http://<host>/homedir/\n";
    if (!m_release.installer.isEmpty())
        m_out << "The package manager's manifests are in "
              << shown(m_uploadFolder + QStringLiteral("/winget")) << "; the setup program is "
              << shown(m_uploadFolder + QLatin1Char('/') + ReleaseContents::installerName())
              << ", for " << m_options.installerUrl << '\n';
    m_out.flush();
}
