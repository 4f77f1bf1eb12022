#pragma once

#include "setupmachine.h"
#include "signedserver.h"

#include <QString>
#include <QStringList>

class BrixelleSetupDlg;
class QCheckBox;
class installPath;

// A sandbox with 3ds Max 2019 and 2021 (and 2020 when asked), a signed library and signed
// modules on the download server, and the setup window on its install page.
struct Installation : SetupMachine
{
    SignedServer server {sandbox};

    explicit Installation(const QStringList &labels = {"2019", "2021"});

    BrixelleSetupDlg &open();
    void pressInstall();
    bool hostFilesInstalled(const QString &label) const;
};

// The install page's row of that label ("Library" for the library's), and its "Install all".
installPath *row(BrixelleSetupDlg &window, const QString &label);
QCheckBox *installAll(BrixelleSetupDlg &window);

// A value the registry records for that version, and the recorded library.
QString recorded(const QString &label, const char *value);
QString libraryRecorded();
