/*
 * Redirects the process's environment, registry and log into a temporary directory, and puts the
 * saved variables back at the end. The constructor saves the variables before changing them, then
 * clears the registry and opens the log once the new paths are in force. Tests then add hosts,
 * whose folders and registry values imitate an installation, and read back what the setup logged.
 * The environment is shared by the whole process, so a sandbox must exist before the code under
 * test looks up its paths.
 */
#include "sandbox.h"

#include "common/setuplog.h"
#include "download/downloaddirectory.h"
#include "platform/keptcopy.h"
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The variables that name the home and temporary directories on either system.
const char *const kHomeVariables[] = {"HOME", "USERPROFILE"};
const char *const kTemporaryVariables[] = {"TMPDIR", "TEMP", "TMP"};
} // namespace

Sandbox::Sandbox()
{
    const auto save = [this](const char *variable) {
        // The flag is kept because qgetenv gives an empty array both for an unset variable and for
        // an empty one.
        saved.append({variable, qEnvironmentVariableIsSet(variable), qgetenv(variable)});
    };
    for (const char *variable : kHomeVariables)
        save(variable);
    for (const char *variable : kTemporaryVariables)
        save(variable);
    QDir(dir.path()).mkpath(QStringLiteral("registry"));
    QDir(dir.path()).mkpath(QStringLiteral("home/ann"));
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    qputenv("BRIXELLE_REGISTRY_DIR", path(QStringLiteral("registry")).toLocal8Bit());
    // Home and temporary directory by the names of both systems.
    for (const char *home : kHomeVariables)
        qputenv(home, QDir::toNativeSeparators(path(QStringLiteral("home/ann"))).toLocal8Bit());
    useTemporaryDirectory(path(QStringLiteral("tmp")));
    // Where the registry is the system's own, nothing of an earlier test may remain in it.
    clearRegistry();
    setuplog::useFile(setuplog::defaultPath());
}

Sandbox::~Sandbox()
{
    // Cleared first, while the variables still point into the sandbox.
    clearRegistry();
    for (const SavedVariable &variable : saved) {
        if (variable.wasSet)
            qputenv(variable.name, variable.value);
        else
            qunsetenv(variable.name);
    }
    // Whatever is logged from now on goes to the log outside.
    setuplog::useFile(QString());
    // Files made read-only by a test must not keep the directory from going.
    QDir(dir.path()).removeRecursively();
}

// Only sets the variables: the directory is not created here, and the log stays in the file chosen
// by the constructor.
void Sandbox::useTemporaryDirectory(const QString &path)
{
    for (const char *temporary : kTemporaryVariables)
        qputenv(temporary, QDir::toNativeSeparators(path).toLocal8Bit());
}

QStringList Sandbox::logLines() const
{
    QStringList lines;
    const QList<QByteArray> written = readFile(setuplog::path()).split('\n');
    for (const QByteArray &ending : written) {
        // Trimming also drops the carriage return of a Windows line ending.
        const QByteArray line = ending.trimmed();
        // The first double space ends the time: in "10:15:02  Installed" it is at 8, so the text
        // starts at 10. Lines without one, such as the empty piece after the last newline, are
        // skipped.
        const int separator = line.indexOf("  ");
        if (separator > 0)
            lines.append(QString::fromUtf8(line.mid(separator + 2)));
    }
    return lines;
}

// With label "2016" and key "18.0" this makes "Autodesk/3ds Max 2016" and records it under
// 3dsMax\18.0. The recorded path ends in a slash, the returned one does not.
QString Sandbox::addHost(const QString &label, const QString &key, bool design,
                         const QString &directoryName)
{
    const QString name = directoryName.isEmpty()
        ? (design ? QStringLiteral("3ds Max Design ") : QStringLiteral("3ds Max ")) + label
        : directoryName;
    const QString installDir = path(QStringLiteral("Autodesk/") + name);
    for (const char *folder : {"MacroScripts", "scripts/Startup", "UI_ln/Icons", "UI_ln/IconsDark"})
        QDir().mkpath(installDir + QLatin1Char('/') + QLatin1String(folder));
    recordHost(key, installDir + QLatin1Char('/'), design);
    return installDir;
}

void Sandbox::recordHost(const QString &key, const QString &installDir, bool design)
{
    platform::RegistryValue value;
    value.type = platform::RegSz;
    // Registry strings are UTF-16, low byte first: "C" is stored as 43 00 and U+0142 as 42 01. Two
    // zero bytes after the loop terminate the string.
    for (QChar unit : installDir) {
        value.data.push_back(static_cast<std::uint8_t>(unit.unicode() & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>(unit.unicode() >> 8));
    }
    value.data.insert(value.data.end(), {0, 0});
    const QString parent = design ? QStringLiteral("SOFTWARE\\Autodesk\\3dsMaxDesign\\")
                                  : QStringLiteral("SOFTWARE\\Autodesk\\3dsMax\\");
    platform::setRegistryValue(platform::RegistryRoot::LocalMachine,
                               (parent + key).toStdU16String(), u"Installdir", value);
}

// Deletes whole trees rather than the keys addHost made, so values written by the code under test
// go too. The reason a kept copy folder could not be removed is dropped.
void Sandbox::clearRegistry()
{
    for (const char16_t *key : {u"SOFTWARE\\Autodesk\\3dsMax", u"SOFTWARE\\Autodesk\\3dsMaxDesign"})
        platform::deleteRegistryTree(platform::RegistryRoot::LocalMachine, key);
    platform::deleteRegistryTree(platform::RegistryRoot::CurrentUser, u"Software\\Vantorix");
    platform::deleteRegistryTree(
        platform::RegistryRoot::LocalMachine,
        u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brixelle");
    std::u16string why;
    platform::removeKeptCopyFolder(why);
}

QString Sandbox::downloads() const
{
    return downloadDirectory();
}

void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(contents);
}

// A file that cannot be opened reads as empty, so logLines gives an empty list when there is no
// log yet.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
