#include "boxtitle.h"

#include <QCoreApplication>

QString boxTitle()
{
    // The dialog's context, where the translations have always had it.
    return QCoreApplication::translate("BrixelleSetupDlg", "Brixelle setup");
}
