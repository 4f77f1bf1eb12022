#pragma once

#include "common/setupreport.h"
#include "hosts/hostdiscovery.h"
#include "installselection.h"

#include <QString>

// The installation proper, run once the downloads have ended: unpacks the library, installs the
// module, scripts and icons of every chosen version and records them. It reports what it did and
// what failed; showing that is left to the window. It touches no widget, so that it can run on a
// thread of its own while the window stays responsive.
class InstallWorker
{
public:
    InstallWorker(const InstallSelection &selection, const HostTable &hosts);
    SetupReport run(const ProgressReport &progress = {}, const StopCheck &stop = {});
    // The same in two steps, so that the library unpacks while the modules still arrive: the
    // library as soon as its download is in, then every chosen version once all have ended.
    void installLibrary(const ProgressReport &progress = {}, const StopCheck &stop = {});
    // cancelledDownloads: the files whose download the user cancelled, which are told apart
    // from those that failed.
    SetupReport installVersions(const QStringList &cancelledDownloads);
    // What was done and what failed so far.
    const SetupReport &outcome() const { return report; }

private:
    bool unpackLibrary();
    void installVersion(const QString &label, const QString &pluginDir);
    bool placeFile(const QString &source, const QString &target);
    // Counts the files that could not be copied.
    int copyHostFiles(const QString &label);
    bool isAuthentic(const QString &path, const QString &what, const QString &name);

    const InstallSelection selection;
    const HostTable hosts;
    QStringList cancelled;
    QString downloads;
    QString libraryDir;
    SetupReport report;
    ProgressReport progress;
    StopCheck shouldStop;
};
