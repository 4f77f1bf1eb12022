#include "accountquestion.h"

#include "deploy/foreignaccount.h"
#include "deploy/machinerecord.h"

#include <QAbstractButton>
#include <QMessageBox>

bool settleForeignAccount(bool &forAllUsers)
{
    const std::optional<ForeignAccount> foreign = foreignAccount();
    if (!foreign)
        return true;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Brixelle setup"), foreign->problem(),
                    QMessageBox::Yes | QMessageBox::Cancel);
    box.setInformativeText(
        QStringLiteral("Install for all users of this computer instead, with the library in a "
                       "folder that every user can read, or stop here and start the setup again "
                       "as %1?")
            .arg(foreign->sessionUser));
    box.button(QMessageBox::Yes)->setText(QStringLiteral("For all users"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Stop"));
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return false;
    forAllUsers = true;
    // What is already installed for all users shows as this account's own, as a removal for
    // all users on the command line takes it.
    machinerecord::applyToCurrentUser();
    return true;
}
