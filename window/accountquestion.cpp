#include "accountquestion.h"

#include "deploy/foreignaccount.h"
#include "deploy/machinerecord.h"
#include "window/boxtitle.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

bool settleForeignAccount(bool &forAllUsers)
{
    const std::optional<ForeignAccount> foreign = foreignAccount();
    if (!foreign)
        return true;
    QMessageBox box(QMessageBox::Warning, boxTitle(), foreign->problem().shown(),
                    QMessageBox::Yes | QMessageBox::Cancel);
    box.setInformativeText(
        QCoreApplication::translate("AccountQuestion",
                                    "Install for all users of this computer instead, with the "
                                    "library in a folder that every user can read, or stop here "
                                    "and start the setup again as %1?")
            .arg(foreign->sessionUser));
    box.button(QMessageBox::Yes)
        ->setText(QCoreApplication::translate("AccountQuestion", "For all users"));
    box.button(QMessageBox::Cancel)
        ->setText(QCoreApplication::translate("AccountQuestion", "Stop"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return false;
    forAllUsers = true;
    // What is already installed for all users shows as this account's own, as a removal for
    // all users on the command line takes it.
    machinerecord::applyToCurrentUser();
    return true;
}
