#include "registrystrings.h"

#include "common/setuplog.h"

#include <vector>

QString readRegString(platform::RegistryRoot root, const QString &subKey, const QString &valueName)
{
    return QString::fromStdU16String(
        platform::readRegistryString(root, subKey.toStdU16String(), valueName.toStdU16String()));
}

void writeRegString(const QString &subKey, const QString &valueName, const QString &text)
{
    platform::writeRegistryString(subKey.toStdU16String(), valueName.toStdU16String(),
                                  text.toStdU16String());
    setuplog::write(QStringLiteral("registry value written: HKEY_CURRENT_USER\\%1\\%2 = %3")
                        .arg(subKey, valueName, text));
}

bool recordRegString(const QString &subKey, const QString &valueName, const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxRecordedUnits || text.contains(QChar(0)))
        return false;
    writeRegString(subKey, valueName, text);
    return readRegString(platform::RegistryRoot::CurrentUser, subKey, valueName) == text;
}

void listRegSubKeys(const QString &subKey, QList<QString> &paths)
{
    std::vector<std::u16string> found;
    platform::listRegistrySubKeys(subKey.toStdU16String(), found);
    for (const std::u16string &path : found)
        paths.append(QString::fromStdU16String(path));
}

bool deleteRegTree(const QString &subKey)
{
    const std::u16string key = subKey.toStdU16String();
    // A key that cannot be seen is gone only where the registry itself can be read.
    const bool gone = platform::deleteRegistryTree(platform::RegistryRoot::CurrentUser, key)
        || (!platform::registryKeyExists(platform::RegistryRoot::CurrentUser, key)
            && platform::registryProblem(platform::RegistryRoot::CurrentUser).empty());
    setuplog::write(
        QStringLiteral("registry key %1: HKEY_CURRENT_USER\\%2")
            .arg(gone ? QStringLiteral("removed") : QStringLiteral("could not be removed"),
                 subKey));
    return gone;
}

bool writeMachineString(const QString &subKey, const QString &valueName, const QString &text)
{
    platform::RegistryValue value {platform::RegSz, {}};
    for (const QChar unit : text + QChar(0)) {
        value.data.push_back(std::uint8_t(unit.unicode() & 0xff));
        value.data.push_back(std::uint8_t(unit.unicode() >> 8));
    }
    return platform::setRegistryValue(platform::RegistryRoot::LocalMachine, subKey.toStdU16String(),
                                      valueName.toStdU16String(), value);
}

bool writeMachineNumber(const QString &subKey, const QString &valueName, quint32 number)
{
    const platform::RegistryValue value {platform::RegDword,
                                         {std::uint8_t(number), std::uint8_t(number >> 8),
                                          std::uint8_t(number >> 16), std::uint8_t(number >> 24)}};
    return platform::setRegistryValue(platform::RegistryRoot::LocalMachine, subKey.toStdU16String(),
                                      valueName.toStdU16String(), value);
}

bool deleteMachineTree(const QString &subKey)
{
    const std::u16string key = subKey.toStdU16String();
    const auto root = platform::RegistryRoot::LocalMachine;
    const bool gone =
        !platform::registryKeyExists(root, key) || platform::deleteRegistryTree(root, key);
    setuplog::write(
        QStringLiteral("registry key %1: HKEY_LOCAL_MACHINE\\%2")
            .arg(gone ? QStringLiteral("removed") : QStringLiteral("could not be removed"),
                 subKey));
    return gone;
}

QString registryProblem()
{
    for (const auto root :
         {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
        const std::u16string problem = platform::registryProblem(root);
        if (!problem.empty())
            return QStringLiteral("The registry cannot be read: %1")
                .arg(QString::fromStdU16String(problem));
    }
    return QString();
}
