#pragma once

#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"

#include <QList>
#include <QString>

class QDir;

// What the uninstall page asks for when Uninstall is pressed.
struct UninstallChoice
{
    struct Version
    {
        QString label;
        bool ticked;
        QString pluginDir; // as recorded at installation
    };
    QList<Version> versions;
    bool uninstallAll = false;
    bool pluginLibraries = false;
    bool userLibraries = false;
    bool tempFiles = false;
};

// Removes the plug-in from the chosen versions and clears the library as asked. Nothing is
// confirmed; what cannot be removed stays, and the report says so. It touches no widget.
class UninstallWorker
{
public:
    explicit UninstallWorker(const HostTable &hosts);
    SetupReport run(const UninstallChoice &choice, const ProgressReport &progress = {},
                    const StopCheck &stop = {});

private:
    // Its files, then its record; toldDone: the report names it among what was done.
    void removeVersion(const UninstallChoice::Version &version, bool toldDone);
    void clearLibrary(const QString &libraryDir, const UninstallChoice &choice);
    // Counts the files that could not be removed.
    int removeMatching(const QDir &dir, const QString &wildcard, bool userLibrariesOnly = false);
    int removeTree(const QString &path);
    void removeDownloads();

    const HostTable hosts;
    SetupReport report;
};
