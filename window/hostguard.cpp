#include "hostguard.h"

#include "boxtitle.h"
#include "platform/processes.h"

#include <QCoreApplication>

#include <QMessageBox>

bool ensureHostClosed(QWidget *parent)
{
    while (platform::isProcessRunning(u"3dsmax.exe")) {
        QMessageBox box(
            QMessageBox::Information, boxTitle(),
            QCoreApplication::translate(
                "HostGuard", "Please close all 3ds max versions, before the installation"),
            QMessageBox::Ok | QMessageBox::Cancel, parent);
        if (box.exec() != QMessageBox::Ok)
            return false;
    }
    return true;
}
