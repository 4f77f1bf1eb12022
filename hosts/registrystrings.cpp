/*
 * Converts between QString and the UTF-16 strings of the platform's registry layer, and logs what
 * changes. Writes for the current user and removals under either root leave a log line; the two
 * machine writers build the raw value bytes themselves and report only through their result.
 * Failure reasons are kept per thread, so registryFailure() has to be read before that thread's
 * next write or removal fails.
 */
#include "registrystrings.h"

#include "common/setuplog.h"

#include <vector>

QString readRegString(platform::RegistryRoot root, const QString &subKey, const QString &valueName)
{
    return QString::fromStdU16String(
        platform::readRegistryString(root, subKey.toStdU16String(), valueName.toStdU16String()));
}

QString registryFailure()
{
    return QString::fromStdU16String(platform::lastRegistryFailure());
}

bool writeRegString(const QString &subKey, const QString &valueName, const QString &text)
{
    const bool written = platform::writeRegistryString(
        subKey.toStdU16String(), valueName.toStdU16String(), text.toStdU16String());
    if (written)
        setuplog::write(QStringLiteral("registry value written: HKEY_CURRENT_USER\\%1\\%2 = %3")
                            .arg(subKey, valueName, text));
    else
        setuplog::write(
            QStringLiteral(
                "error: registry value could not be written: HKEY_CURRENT_USER\\%1\\%2: %3")
                .arg(subKey, valueName, registryFailure()));
    return written;
}

// An empty text is refused because readRegString() also returns an empty string for a missing
// value, so reading it back would prove nothing. A null character is refused because it ends a
// registry string for its readers. A text of exactly kMaxRecordedUnits UTF-16 units is still
// accepted.
bool recordRegString(const QString &subKey, const QString &valueName, const QString &text)
{
    if (text.isEmpty() || text.size() > kMaxRecordedUnits || text.contains(QChar(0)))
        return false;
    // The value is read back only after a successful write. When the two differ, the result is
    // false but the written value stays in the registry.
    return writeRegString(subKey, valueName, text)
        && readRegString(platform::RegistryRoot::CurrentUser, subKey, valueName) == text;
}

// Entries already in paths are kept, so one list can collect the sub-keys of several keys.
void listRegSubKeys(const QString &subKey, QList<QString> &paths)
{
    std::vector<std::u16string> found;
    platform::listRegistrySubKeys(subKey.toStdU16String(), found);
    for (const std::u16string &path : found)
        paths.append(QString::fromStdU16String(path));
}

namespace {

// With gone false it asks for the latest failure, so it has to run before this thread's next write
// or removal.
void logKeyRemoval(const QString &key, bool gone)
{
    setuplog::write(gone ? QStringLiteral("registry key removed: %1").arg(key)
                         : QStringLiteral("error: registry key could not be removed: %1: %2")
                               .arg(key, registryFailure()));
}

} // namespace

// Tries the removal first and looks for the key only when that fails, so that a key which was
// never there still counts as removed.
bool deleteRegTree(const QString &subKey)
{
    const std::u16string key = subKey.toStdU16String();
    // A key that cannot be seen is gone only where the registry itself can be read.
    const bool gone = platform::deleteRegistryTree(platform::RegistryRoot::CurrentUser, key)
        || (!platform::registryKeyExists(platform::RegistryRoot::CurrentUser, key)
            && platform::registryProblem(platform::RegistryRoot::CurrentUser).empty());
    logKeyRemoval(QStringLiteral("HKEY_CURRENT_USER\\") + subKey, gone);
    return gone;
}

bool writeMachineString(const QString &subKey, const QString &valueName, const QString &text)
{
    platform::RegistryValue value {platform::RegSz, {}};
    // The added null character is the terminator that REG_SZ data carries. Each UTF-16 unit is
    // stored low byte first: "A" (0x0041) becomes 41 00, followed by 00 00, so n units take 2n + 2
    // bytes.
    for (const QChar unit : text + QChar(0)) {
        value.data.push_back(std::uint8_t(unit.unicode() & 0xff));
        value.data.push_back(std::uint8_t(unit.unicode() >> 8));
    }
    return platform::setRegistryValue(platform::RegistryRoot::LocalMachine, subKey.toStdU16String(),
                                      valueName.toStdU16String(), value);
}

bool writeMachineNumber(const QString &subKey, const QString &valueName, quint32 number)
{
    // REG_DWORD data is little-endian: 0x00012345 is stored as 45 23 01 00.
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
    // A missing key ends the test before any removal is tried, and is logged as removed.
    const bool gone =
        !platform::registryKeyExists(root, key) || platform::deleteRegistryTree(root, key);
    logKeyRemoval(QStringLiteral("HKEY_LOCAL_MACHINE\\") + subKey, gone);
    return gone;
}

void deleteKeyIfEmpty(platform::RegistryRoot root, const QString &subKey)
{
    // Only a success is logged: a key that still holds something is an expected outcome here, not
    // an error.
    if (platform::deleteEmptyRegistryKey(root, subKey.toStdU16String()))
        logKeyRemoval(QStringLiteral("%1\\%2").arg(root == platform::RegistryRoot::LocalMachine
                                                       ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                                       : QStringLiteral("HKEY_CURRENT_USER"),
                                                   subKey),
                      true);
}

Phrase registryProblem()
{
    // The first root with a problem decides the message, so when both are unreadable only the
    // current user's is named.
    for (const auto root :
         {platform::RegistryRoot::CurrentUser, platform::RegistryRoot::LocalMachine}) {
        const std::u16string problem = platform::registryProblem(root);
        if (!problem.empty())
            return Phrase::translate("RegistryStrings", "The registry cannot be read: %1")
                .arg(QString::fromStdU16String(problem));
    }
    return Phrase();
}
