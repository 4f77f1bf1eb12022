#pragma once

#include "minisignsecretkey.h"
#include "releasecontents.h"
#include "releasesigner.h"
#include "verify/releaseversion.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// One publication of a release: the version checked against the last one, the key unlocked, the
// files copied into a folder of their own, the library archive checked, every file signed, the
// library's index written and signed, the package manager's manifests refreshed. Nothing is in
// the upload folder until all of it is: a run that fails or is killed leaves only a folder
// named <upload folder>.partial, which the next run removes.
class PublishRun
{
public:
    enum ExitCode {
        Published = 0,
        BadCommandLine = 1,
        NotNewer = 2, // the version is not newer than the last one published
        KeyUnusable = 3, // unreadable, damaged, or the password does not open it
        ReleaseRefused = 4, // a file the setup would not take, or a library entry it refuses
        WriteFailed = 5,
    };

    struct Options
    {
        QString releaseFolder;
        QString secretKeyFile;
        QString version;
        QString lastVersion; // "none" before the first versioned release
        QString outFolder;
        QString installerUrl; // where the package manager downloads brixelle-setup.exe
        QString password; // empty: asked on the terminal when the key has one
        bool passwordGiven = false;
    };

    PublishRun(const Options &options, QTextStream &out, QTextStream &err);
    int run();

private:
    // The steps of a run, in order; each returns Published to go on, or the run's exit code.
    int checkVersions();
    int checkRelease();
    int checkUploadFolder();
    int unlockKey();
    int makeStaging();
    int addLibrary();
    int addLibraryIndex();
    int addModules();
    int addInstaller();
    int placeUploadFolder();
    void report();

    int fail(int code, const QString &message);
    bool copy(const QString &from, const QString &to);
    bool sign(const QString &path, const QString &downloadName);

    Options m_options;
    QTextStream &m_out;
    QTextStream &m_err;

    verify::ReleaseVersion m_version;
    QString m_versionText;
    QString m_lastText;
    ReleaseContents m_release;
    QString m_uploadFolder;
    QString m_staging; // the upload folder's name with ".partial"
    QString m_homedir; // the staging folder's homedir/
    MinisignSecretKey m_key;
    std::optional<ReleaseSigner> m_signer; // once the key is unlocked
    QStringList m_uploaded; // under homedir/, each with its .minisig
};
