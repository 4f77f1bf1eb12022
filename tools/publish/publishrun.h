#pragma once

#include <QString>
#include <QTextStream>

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
    int fail(int code, const QString &message);
    bool sign(class ReleaseSigner &signer, const QString &path, const QString &downloadName);

    Options m_options;
    QTextStream &m_out;
    QTextStream &m_err;
};
