#include "sandbox.h"

#include "download/downloaddirectory.h"
#include "platform/registry.h"

#include <QFile>
#include <QFileInfo>

Sandbox::Sandbox()
    : savedHome(qgetenv("HOME"))
    , savedTmp(qgetenv("TMPDIR"))
{
    QDir(dir.path()).mkpath(QStringLiteral("registry"));
    QDir(dir.path()).mkpath(QStringLiteral("home/ann"));
    QDir(dir.path()).mkpath(QStringLiteral("tmp"));
    qputenv("BRIXELLE_REGISTRY_DIR", path(QStringLiteral("registry")).toLocal8Bit());
    qputenv("HOME", path(QStringLiteral("home/ann")).toLocal8Bit());
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
}

Sandbox::~Sandbox()
{
    qputenv("HOME", savedHome);
    qputenv("TMPDIR", savedTmp);
    // Files made read-only by a test must not keep the directory from going.
    QDir(dir.path()).removeRecursively();
}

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

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
