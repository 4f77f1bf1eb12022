#include "hostlaunch.h"

#include "common/localpath.h"
#include "platform/processes.h"
#include "platform/shell.h"

#include <QMessageBox>

bool ensureHostClosed(QWidget *parent)
{
    while (platform::isProcessRunning(u"3dsmax.exe")) {
        QMessageBox box(
            QMessageBox::Information, QStringLiteral("Brixelle setup"),
            QStringLiteral("Please close all 3ds max versions, before the installation"),
            QMessageBox::Ok | QMessageBox::Cancel, parent);
        if (box.exec() != QMessageBox::Ok)
            return false;
    }
    return true;
}

QString hostExecutablePath(const QDir &installation)
{
    return localPath(installation.absolutePath() + QStringLiteral("\\3dsmax.exe"));
}

void launchHost(const QDir &installation)
{
    platform::shellOpen(hostExecutablePath(installation).toStdU16String());
}
