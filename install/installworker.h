#pragma once

#include <QString>

class BrixelleSetupDlg;

// The installation proper, run once the downloads have ended: unpacks the library, installs the
// module, scripts and icons of every chosen version, records them and shows the end page.
class InstallWorker
{
public:
    explicit InstallWorker(BrixelleSetupDlg &window);
    void run();

    // Files that go from the library into a 3ds Max directory, as (target, source) suffixes.
    struct HostFile
    {
        const char *target;
        const char *source;
    };
    static const HostFile hostFiles[10];
    static QString moduleName(const QString &label);

private:
    void unpackLibrary();
    void installVersion(const QString &label, const QString &pluginDir);
    bool replaceModule(const QString &source, const QString &target, const QString &name);

    BrixelleSetupDlg &window;
    QString downloads;
    QString libraryDir;
};
