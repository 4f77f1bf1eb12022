#pragma once

#include <QList>
#include <QString>

class BrixelleSetupDlg;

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

// Removes the plug-in from the chosen versions, clears the library as asked and shows the end
// page. Nothing is confirmed or reported: what cannot be removed stays.
class UninstallWorker
{
public:
    explicit UninstallWorker(BrixelleSetupDlg &window);
    void run(const UninstallChoice &choice);

    // Whether removing this directory with everything in it could take the user's own data:
    // a file-system root, the home directory or one of its ancestors.
    static bool isProtectedDirectory(const QString &path);

private:
    void removeVersion(const UninstallChoice::Version &version);
    void clearLibrary(const QString &libraryDir, const UninstallChoice &choice);
    static void removeDownloads();

    BrixelleSetupDlg &window;
};
