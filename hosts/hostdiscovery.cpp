/*
 * Looks up installed copies of 3ds Max in the registry and enters the folders that exist into the
 * table, each under the last four characters of its name. logRunStart writes the command line and
 * that table to the log, so it has to come after findHosts to show what was found.
 */
#include "hostdiscovery.h"

#include "common/localpath.h"
#include "common/setuplog.h"
#include "registrystrings.h"

#include <QCoreApplication>
#include <QStringList>

void findHosts(HostTable &hosts)
{
    QList<QString> keys;
    listRegSubKeys(QStringLiteral("SOFTWARE\\Autodesk\\3dsMax"), keys);
    listRegSubKeys(QStringLiteral("SOFTWARE\\Autodesk\\3dsMaxDesign"), keys);

    for (const QString &key : qAsConst(keys)) {
        const QDir dir(localPath(readRegString(platform::RegistryRoot::LocalMachine, key,
                                               QStringLiteral("Installdir"))));
        if (!dir.exists())
            continue;
        const QString name = dir.dirName();
        // A shorter name cannot give a key of four characters. A folder named "3ds Max 2020" is
        // entered as 2020.
        if (name.size() < 4)
            continue;
        hosts.insert(name.right(4), dir);
    }
}

void logRunStart(const HostTable &hosts)
{
    // The first argument is left out, as it is by custom the program itself.
    setuplog::write(QStringLiteral("command line: ")
                    + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')));
    QStringList found;
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host)
        found.append(QStringLiteral("%1 in %2")
                         .arg(host.key(), QDir::toNativeSeparators(host.value().absolutePath())));
    setuplog::write(
        QStringLiteral("3ds Max found: ")
        + (found.isEmpty() ? QStringLiteral("none") : found.join(QStringLiteral(", "))));
}
