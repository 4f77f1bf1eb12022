#include "commandlinemachine.h"

#include "website.h"

#include "deploy/appsentry.h"
#include "hosts/pluginlayout.h"
#include "hosts/pluginrecord.h"
#include "hosts/registrystrings.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>

#include <memory>
#include <vector>

CommandLineMachine::CommandLineMachine()
    : SetupMachine({"2019", "2021"}, 21)
{
    for (const char *label : {"2019", "2021"})
        server.publish("plugins/" + pluginlayout::moduleName(label), moduleBody(label));
    server.publishLibrary(SignedServer::sampleLibrary());
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
}

CommandLineMachine::~CommandLineMachine()
{
    runningHost.kill();
    runningHost.waitForFinished();
}

QByteArray CommandLineMachine::moduleBody(const QString &label)
{
    return "module for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm');
}

bool CommandLineMachine::installed(const QString &label) const
{
    return readFile(module(label)) == moduleBody(label)
        && pluginrecord::pluginDirectory(label) == plugins(label)
        && readFile(hostFile(label, "\\MacroScripts\\Macro_bx_lister.mcr"))
        == SignedServer::sampleLibrary().value("Macro_bx_lister.mcr");
}

QString CommandLineMachine::recordedLibrary() const
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                         pluginlayout::libraryDirValue());
}

bool mayShowWindow(const QStringList &arguments)
{
    for (const char *other : {"--quiet", "--list", "--download-to", "--help", "--version"}) {
        if (arguments.contains(other))
            return false;
    }
    return arguments.contains("--install") != arguments.contains("--uninstall")
        && !arguments.contains("");
}

QList<SetupRun> runSetups(CommandLineMachine &machine, const QList<QStringList> &commands,
                          const QString &whenLogShows)
{
    std::vector<std::unique_ptr<QProcess>> setups;
    QEventLoop loop;
    const auto allEnded = [&setups] {
        for (const auto &setup : setups) {
            if (setup->state() != QProcess::NotRunning)
                return false;
        }
        return true;
    };
    for (const QStringList &arguments : commands) {
        auto setup = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The Windows program carries no offscreen platform: it must fall back to its own,
        // where Qt would otherwise stop it with an error box that nobody answers.
        environment.insert("QT_QPA_PLATFORM",
                           mayShowWindow(arguments) ? "offscreen" : "no-gui-expected");
        // Qt's GUI platforms ask for one, and would say so on standard error.
        const QString runtime = machine.sandbox.path("runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert("XDG_RUNTIME_DIR", runtime);
        if (!machine.temporaryDirectory.isEmpty()) {
            for (const char *name : {"TMPDIR", "TMP", "TEMP"})
                environment.insert(name, QDir::toNativeSeparators(machine.temporaryDirectory));
        }
        if (!machine.exitAfter.isEmpty())
            environment.insert("BRIXELLE_TEST_EXIT_AFTER", machine.exitAfter);
        if (!machine.user.isEmpty())
            environment.insert("BRIXELLE_REGISTRY_USER", machine.user);
        if (!machine.sessionUser.isEmpty())
            environment.insert("BRIXELLE_SESSION_USER", machine.sessionUser);
        if (!machine.proxyPassword.isEmpty())
            environment.insert("BRIXELLE_PROXY_PASSWORD", machine.proxyPassword);
        for (auto variable = machine.environment.cbegin(); variable != machine.environment.cend();
             ++variable)
            environment.insert(variable.key(), variable.value());
        setup->setProcessEnvironment(environment);
        QObject::connect(setup.get(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished),
                         &loop, [&] {
                             if (allEnded())
                                 loop.quit();
                         });
        QObject::connect(setup.get(), &QProcess::errorOccurred, &loop,
                         [&](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart && allEnded())
                                 loop.quit();
                         });
        setups.push_back(std::move(setup));
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (!whenLogShows.isEmpty() && machine.sandbox.logLines().join('\n').contains(whenLogShows))
            for (const auto &setup : setups)
                setup->terminate();
        if (machine.killWhen && machine.killWhen())
            for (const auto &setup : setups)
                setup->kill();
    });
    watch.start(5);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    for (std::size_t i = 0; i < setups.size(); ++i)
        setups[i]->start(machine.program, commands.at(int(i)));
    loop.exec();
    QList<SetupRun> runs;
    for (const auto &setup : setups) {
        if (setup->state() != QProcess::NotRunning) {
            setup->kill();
            setup->waitForFinished();
        }
        runs.append({setup->exitStatus() == QProcess::NormalExit ? setup->exitCode() : -1,
                     QString::fromLocal8Bit(setup->readAllStandardOutput()),
                     QString::fromLocal8Bit(setup->readAllStandardError())});
    }
    return runs;
}

SetupRun runSetup(CommandLineMachine &machine, const QStringList &arguments,
                  const QString &whenLogShows)
{
    return runSetups(machine, {arguments}, whenLogShows).first();
}

void publishOn(WebSite &site, const CommandLineMachine &machine)
{
    QDirIterator files(machine.server.homedir(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(".minisig"))
            site.publish(path.mid(machine.server.homedir().size() + 1), readFile(path));
    }
}

QString entryText(const QString &name)
{
    platform::RegistryValue value;
    if (!platform::queryRegistryValue(platform::RegistryRoot::LocalMachine,
                                      appsentry::uninstallKey().toStdU16String(),
                                      name.toStdU16String(), value)
        || value.type != platform::RegSz || value.data.size() < 2)
        return QStringLiteral("<not a string>");
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(value.data.data()),
                              int(value.data.size() / 2) - 1);
}

qint64 entryNumber(const QString &name)
{
    platform::RegistryValue value;
    if (!platform::queryRegistryValue(platform::RegistryRoot::LocalMachine,
                                      appsentry::uninstallKey().toStdU16String(),
                                      name.toStdU16String(), value)
        || value.type != platform::RegDword || value.data.size() != 4)
        return -1;
    return qint64(value.data[0]) | qint64(value.data[1]) << 8 | qint64(value.data[2]) << 16
        | qint64(value.data[3]) << 24;
}

QString machineText(const QString &key, const QString &name)
{
    return readRegString(platform::RegistryRoot::LocalMachine, key, name);
}

QString userText(const QString &user, const QString &key, const QString &name)
{
    const QByteArray saved = qgetenv("BRIXELLE_REGISTRY_USER");
    qputenv("BRIXELLE_REGISTRY_USER", user.toUtf8());
    const QString text = readRegString(platform::RegistryRoot::CurrentUser, key, name);
    qputenv("BRIXELLE_REGISTRY_USER", saved);
    return text;
}
