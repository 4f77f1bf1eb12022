#include "setupmachine.h"

#include "pageactions.h"

#include "hosts/pluginlayout.h"
#include "window/brixellesetupdlg.h"

SetupMachine::SetupMachine(const QStringList &labels, int firstKey)
{
    // Keys follow the order of the list, not the labels: 2018, 2020 and 2022 from 20 give 20.0,
    // 21.0 and 22.0.
    int key = firstKey;
    for (const QString &label : labels)
        hosts.insert(label, sandbox.addHost(label, QString::number(key++) + ".0"));
}

SetupMachine::~SetupMachine()
{
    delete window;
}

BrixelleSetupDlg &SetupMachine::openWindow(int page)
{
    // References to an earlier window dangle from here on.
    delete window;
    window = new BrixelleSetupDlg;
    window->show();
    window->switchPage(page);
    settle();
    return *window;
}

QString SetupMachine::module(const QString &label) const
{
    return plugins(label) + "/" + pluginlayout::moduleName(label);
}

QString SetupMachine::hostFile(const QString &label, const char *target) const
{
    return hosts.value(label) + QString(target).replace('\\', '/');
}
