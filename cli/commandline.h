#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// What the setup was asked to do on its command line. A first argument that does not start with
// "--" is the version label of a run for that version, in the window.
struct CommandLine
{
    enum class Action {
        Window,
        Install,
        Uninstall,
        DownloadTo,
        List,
        UserValues,
        Help,
        Version,
        Repair,
        CheckUpdates,
    };

    Action action = Action::Window;
    QString versionLabel; // Window: the version the run is for, if any
    QStringList versions; // empty: the window's default choice
    bool allVersions = false;
    QMap<QString, QString> pluginDirs; // version label to directory
    QString library; // empty: the window's default
    bool noLibrary = false;
    QString source; // an address or a folder of an earlier --download-to
    QString proxy; // http://HOST:PORT for every download instead of the system's settings
    QString proxyUser; // its password comes from BRIXELLE_PROXY_PASSWORD
    QString downloadTo;
    QString logFile;
    bool acceptLicence = false;
    bool allowDowngrade = false; // replace what is installed with an older version
    bool quiet = false;
    bool json = false;
    bool brixelleLibraries = false;
    bool userLibraries = false;
    bool tempFiles = false;
    bool everything = false;
    // For every user of the machine: a deployment as the system account is always one.
    bool allUsers = false;

    QString error; // why the command line is wrong; empty when it is right

    static CommandLine parse(const QStringList &arguments);
    // Whether these arguments are right and ask for an installation or a removal that shows its
    // progress in a window (no --quiet): known before any Qt application exists.
    static bool showsProgress(int argc, char *argv[]);
    static QString usage();
};
