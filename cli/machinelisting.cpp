#include "machinelisting.h"

#include "common/localpath.h"
#include "deploy/machinerecord.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace pluginlayout;

QString machineListing(const HostTable &hosts, bool json)
{
    const QString library =
        readRegString(platform::RegistryRoot::CurrentUser, pluginKey(), libraryDirValue());
    QJsonArray versions;
    QStringList lines;
    for (auto host = hosts.cbegin(); host != hosts.cend(); ++host) {
        const QString label = host.key();
        const QString pluginDir = pluginrecord::pluginDirectory(label);
        const bool modulePresent = !pluginDir.isEmpty()
            && QFileInfo::exists(localPath(pluginDir + QLatin1Char('\\') + moduleName(label)));
        const QString directory = QDir::toNativeSeparators(host.value().absolutePath());
        versions.append(QJsonObject {
            {QStringLiteral("version"), label},
            {QStringLiteral("directory"), directory},
            {QStringLiteral("pluginDirectory"),
             pluginDir.isEmpty() ? QJsonValue() : QJsonValue(pluginDir)},
            {QStringLiteral("modulePresent"), modulePresent},
        });
        lines.append(QStringLiteral("3ds Max %1: %2").arg(label, directory));
        lines.append(pluginDir.isEmpty() ? QStringLiteral("  plug-in: not installed")
                                         : QStringLiteral("  plug-in: recorded in %1, module %2")
                                               .arg(pluginDir,
                                                    modulePresent ? QStringLiteral("present")
                                                                  : QStringLiteral("missing")));
    }
    if (hosts.isEmpty())
        lines.append(QStringLiteral("No 3ds Max was found."));
    lines.append(QStringLiteral("Library: %1")
                     .arg(library.isEmpty() ? QStringLiteral("none recorded") : library));
    // What a deployment recorded for every user, which reaches each of them at logon.
    QJsonValue allUsers;
    if (machinerecord::exists()) {
        const QStringList forAll = machinerecord::versions(hosts);
        const QString forAllLibrary = machinerecord::library();
        allUsers = QJsonObject {
            {QStringLiteral("versions"), QJsonArray::fromStringList(forAll)},
            {QStringLiteral("library"),
             forAllLibrary.isEmpty() ? QJsonValue() : QJsonValue(forAllLibrary)},
        };
        lines.append(QStringLiteral("For all users: %1; library %2")
                         .arg(forAll.isEmpty() ? QStringLiteral("no version")
                                               : forAll.join(QStringLiteral(", ")),
                              forAllLibrary.isEmpty() ? QStringLiteral("none") : forAllLibrary));
    } else {
        lines.append(QStringLiteral("For all users: nothing recorded"));
    }
    return json ? QString::fromUtf8(
               QJsonDocument(QJsonObject {{QStringLiteral("versions"), versions},
                                          {QStringLiteral("library"),
                                           library.isEmpty() ? QJsonValue() : QJsonValue(library)},
                                          {QStringLiteral("allUsers"), allUsers}})
                   .toJson(QJsonDocument::Indented))
                : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
