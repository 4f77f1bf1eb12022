#pragma once

#include "sandbox.h"

#include <QMap>
#include <QString>
#include <QStringList>

class BrixelleSetupDlg;

// A sandbox machine with 3ds Max installations (registry keys numbered from firstKey) and the
// setup window opened on it: what the install and uninstall page tests share.
struct SetupMachine
{
    SetupMachine(const QStringList &labels, int firstKey);
    ~SetupMachine();
    SetupMachine(const SetupMachine &) = delete;
    SetupMachine &operator=(const SetupMachine &) = delete;

    // A new window on the given page, events settled.
    BrixelleSetupDlg &openWindow(int page);

    QString plugins(const QString &label) const { return hosts.value(label) + "/plugins"; }
    QString module(const QString &label) const;
    QString library() const { return sandbox.path("home/ann/Brixelle"); }
    QString hostFile(const QString &label, const char *target) const;

    Sandbox sandbox;
    QMap<QString, QString> hosts; // label to installation directory
    BrixelleSetupDlg *window = nullptr;
};
