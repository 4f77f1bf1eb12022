#include "hostdiscovery.h"

#include "common/localpath.h"
#include "registrystrings.h"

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
        if (name.size() < 4)
            continue;
        hosts.insert(name.right(4), dir);
    }
}
