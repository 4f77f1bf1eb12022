#include "singlesetup.h"

#include "platform/setuplock.h"
#include "window/boxtitle.h"

#include <QCoreApplication>

#include <QMessageBox>

bool holdSetupLock(platform::SetupLock &lock, QWidget *parent)
{
    for (;;) {
        lock = platform::SetupLock::acquire();
        if (lock.state() == platform::SetupLock::State::Held)
            return true;
        const bool busy = lock.state() == platform::SetupLock::State::Busy;
        const QString text = busy
            ? QCoreApplication::translate("SingleSetup",
                                          "Another Brixelle setup is running on this computer. "
                                          "Wait until it has finished, then press Retry.")
            : QCoreApplication::translate(
                  "SingleSetup", "The setup cannot make sure that no other one is running: %1")
                  .arg(QString::fromStdU16String(lock.failure()));
        QMessageBox box(QMessageBox::Warning, boxTitle(), text,
                        QMessageBox::Retry | QMessageBox::Close, parent);
        box.setDefaultButton(QMessageBox::Retry);
        if (box.exec() != QMessageBox::Retry)
            return false;
    }
}
