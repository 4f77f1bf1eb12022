#include "machinerecord.h"

#include "appsentry.h"
#include "common/setuplog.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"
#include "uservalues.h"

#include <QDir>

using platform::RegistryRoot;
using namespace pluginlayout;

namespace machinerecord {

namespace {

const Phrase kWhat = Phrase::translate("MachineRecord", "For all users");

QString machineValue(const QString &subKey, const QString &name)
{
    return readRegString(RegistryRoot::LocalMachine, subKey, name);
}

// Active Setup runs a stub again for a user whose own copy of the version is lower.
QString nextActiveSetupVersion()
{
    // Only a version of four parts carries a round to count on: after 1,2,0,5 the next round is 6.
    // With no version recorded, split() gives a single empty part and the round starts at 1.
    const QStringList parts =
        machineValue(activeSetupKey(), QStringLiteral("Version")).split(QLatin1Char(','));
    const uint round = parts.size() == 4 ? parts.at(3).toUInt() + 1 : 1;
    return QStringLiteral("%1,%2")
        .arg(QStringLiteral(BRIXELLE_VERSION).replace('.', ','))
        .arg(round);
}

} // namespace

QString machineKey()
{
    // The same path as under the user's root, which lets record() copy a value with one key name
    // for both sides.
    return pluginKey();
}

QString activeSetupKey()
{
    return QStringLiteral("Software\\Microsoft\\Active Setup\\Installed Components\\Brixelle");
}

bool exists()
{
    return platform::registryKeyExists(RegistryRoot::LocalMachine, machineKey().toStdU16String());
}

QStringList versions(const HostTable &hosts)
{
    QStringList recorded;
    for (const QString &label : hosts.keys()) {
        // A version key alone is not enough: without a plug-in directory the version counts as not
        // recorded.
        if (!machineValue(pluginVersionKey(label), installDirValue()).isEmpty())
            recorded.append(label);
    }
    return recorded;
}

QString library()
{
    return machineValue(machineKey(), libraryDirValue());
}

void record(const HostTable &hosts, SetupReport &report)
{
    const auto copyUserValue = [](const QString &subKey, const QString &name) {
        const QString text = readRegString(RegistryRoot::CurrentUser, subKey, name);
        return text.isEmpty() || writeMachineString(subKey, name, text);
    };
    bool written = copyUserValue(pluginKey(), libraryDirValue())
        && copyUserValue(pluginKey(), hostPathValue());
    for (const QString &label : hosts.keys()) {
        const QString key = pluginVersionKey(label);
        if (pluginrecord::pluginDirectory(label).isEmpty())
            written = deleteMachineTree(key) && written;
        else
            written = copyUserValue(key, installDirValue()) && copyUserValue(key, autoCheckValue())
                && written;
    }
    // The stub comes last: a record cut short is never handed to users. Windows runs it with
    // each user's own rights, so it is the small program that asks for none, never the setup.
    const QString stub =
        QLatin1Char('"') + QDir::toNativeSeparators(appsentry::keptUserValuesProgram()) + '"';
    written = written && writeMachineString(activeSetupKey(), QString(), appsentry::displayName())
        && writeMachineString(activeSetupKey(), QStringLiteral("StubPath"), stub)
        && writeMachineString(activeSetupKey(), QStringLiteral("Version"), nextActiveSetupVersion())
        && writeMachineNumber(activeSetupKey(), QStringLiteral("IsInstalled"), 1);
    if (!written)
        report.fail(kWhat,
                    withReason(Phrase::translate("MachineRecord",
                                                 "the record for the machine could not be written"),
                               registryFailure()));
    else
        setuplog::write(QStringLiteral("%1: recorded; each user gets the values at their next "
                                       "logon")
                            .arg(kWhat.english()));
}

bool applyToCurrentUser()
{
    if (!uservalues::applyMachineRecord())
        return false;
    setuplog::write(
        QStringLiteral("%1: the recorded values written for this user").arg(kWhat.english()));
    return true;
}

void remove(SetupReport &report)
{
    // The stub's key goes first, and if that fails the record is left alone, so a stub still
    // registered finds its values.
    if (!deleteMachineTree(activeSetupKey()) || !deleteMachineTree(machineKey()))
        report.fail(kWhat,
                    withReason(Phrase::translate("MachineRecord",
                                                 "the record for the machine could not be removed"),
                               registryFailure()));
    else
        deleteKeyIfEmpty(RegistryRoot::LocalMachine, makerKey());
}

} // namespace machinerecord
