#include "commandline.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// An empty actions list marks the option as being an action itself: parse() counts those and wants
// exactly one.
struct Option
{
    const char *name;
    // The value is the argument that follows, never a part of the same one: --log=x matches no
    // name and counts as unknown.
    bool takesValue;
    // The actions it belongs to; an option given with another action is an error.
    QList<CommandLine::Action> actions;
};

using Action = CommandLine::Action;

const QList<Option> &options()
{
    static const QList<Option> all {
        {"--install", false, {}},
        {"--uninstall", false, {}},
        {"--download-to", true, {}},
        {"--list", false, {}},
        {"--help", false, {}},
        {"--version", false, {}},
        {"--user-values", false, {}},
        {"--repair", false, {}},
        {"--check-updates", false, {}},
        {"--accept-licence", false, {Action::Install}},
        {"--allow-downgrade", false, {Action::Install}},
        {"--versions", true, {Action::Install, Action::Uninstall, Action::DownloadTo}},
        {"--all-versions", false, {Action::Install, Action::Uninstall, Action::DownloadTo}},
        {"--plugin-dir", true, {Action::Install}},
        {"--library", true, {Action::Install}},
        {"--no-library", false, {Action::Install, Action::DownloadTo}},
        {"--source",
         true,
         {Action::Install, Action::DownloadTo, Action::Repair, Action::CheckUpdates}},
        {"--proxy",
         true,
         {Action::Install, Action::DownloadTo, Action::Repair, Action::CheckUpdates}},
        {"--proxy-user",
         true,
         {Action::Install, Action::DownloadTo, Action::Repair, Action::CheckUpdates}},
        {"--log",
         true,
         {Action::Install, Action::Uninstall, Action::DownloadTo, Action::Repair,
          Action::CheckUpdates}},
        {"--quiet",
         false,
         {Action::Install, Action::Uninstall, Action::DownloadTo, Action::Repair}},
        {"--json", false, {Action::List}},
        {"--brixelle-libraries", false, {Action::Uninstall}},
        {"--user-libraries", false, {Action::Uninstall}},
        {"--temp-files", false, {Action::Uninstall}},
        {"--everything", false, {Action::Uninstall}},
        {"--all-users", false, {Action::Install, Action::Uninstall, Action::Repair}},
    };
    return all;
}

// Compares the whole name, case included, so --Install or a shortened --inst gives null, which
// parse() reports as an unknown option.
const Option *findOption(const QString &name)
{
    for (const Option &option : options()) {
        if (name == QLatin1String(option.name))
            return &option;
    }
    return nullptr;
}

// A proxy as http://HOST:PORT, the scheme optional; empty when it is not one. A password in it
// is refused: a command line can be read by every user of the machine.
QString proxyAddress(const QString &text, QString &why)
{
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("http://") + text);
    // A user name alone is refused too, since it has an option of its own. This test comes first
    // so that such an address gets the message that tells where the two belong.
    if (!url.password().isEmpty() || !url.userName().isEmpty()) {
        why = QStringLiteral("--proxy takes no user or password: give the user with --proxy-user "
                             "and the password in the environment variable "
                             "BRIXELLE_PROXY_PASSWORD");
        return {};
    }
    if (!url.isValid() || url.scheme() != QLatin1String("http") || url.host().isEmpty()
        || url.port() <= 0 || (!url.path().isEmpty() && url.path() != QLatin1String("/"))) {
        why = QStringLiteral("--proxy takes an address such as http://proxy.example:3128");
        return {};
    }
    return url.toString(QUrl::RemovePath);
}

// Checks the form only: 1999 passes, 21 and 2021x do not. Whether such a version is on the machine
// is for the run to find out, as in CommandRun::chosenVersions().
bool isVersionLabel(const QString &text)
{
    static const QRegularExpression label(QStringLiteral("^\\d{4}$"));
    return label.match(text).hasMatch();
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments)
{
    CommandLine line;
    if (arguments.isEmpty())
        return line;
    if (!arguments.first().startsWith(QLatin1String("--"))) {
        line.versionLabel = arguments.first();
        return line;
    }
    const auto failWith = [&line](const QString &why) {
        line.error = why;
        return line;
    };
    int actions = 0;
    QList<const Option *> given;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const Option *option = findOption(argument);
        if (!option)
            return failWith(QStringLiteral("Unknown option: %1").arg(argument));
        QString value;
        if (option->takesValue) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).startsWith(QLatin1String("--")))
                return failWith(QStringLiteral("%1 needs a value").arg(argument));
            value = arguments.at(++i);
            // An empty value would quietly mean the default: a script's unset variable, say.
            if (value.trimmed().isEmpty())
                return failWith(QStringLiteral("%1 needs a value that is not empty").arg(argument));
        }
        given.append(option);
        const QString name = QLatin1String(option->name);
        if (option->actions.isEmpty()) {
            ++actions;
            line.action = name == QLatin1String("--install") ? Action::Install
                : name == QLatin1String("--uninstall")       ? Action::Uninstall
                : name == QLatin1String("--download-to")     ? Action::DownloadTo
                : name == QLatin1String("--list")            ? Action::List
                : name == QLatin1String("--help")            ? Action::Help
                : name == QLatin1String("--user-values")     ? Action::UserValues
                : name == QLatin1String("--repair")          ? Action::Repair
                : name == QLatin1String("--check-updates")   ? Action::CheckUpdates
                                                             : Action::Version;
            line.downloadTo = value;
        } else if (name == QLatin1String("--versions")) {
            for (const QString &label : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!isVersionLabel(label.trimmed()))
                    return failWith(QStringLiteral("Not a version such as 2021: %1").arg(label));
                line.versions.append(label.trimmed());
            }
            if (line.versions.isEmpty())
                return failWith(QStringLiteral("--versions needs at least one version"));
        } else if (name == QLatin1String("--plugin-dir")) {
            const int equals = value.indexOf(QLatin1Char('='));
            const QString label = value.left(equals);
            if (equals < 0 || !isVersionLabel(label) || value.mid(equals + 1).trimmed().isEmpty())
                return failWith(
                    QStringLiteral("--plugin-dir takes VERSION=DIRECTORY, such as 2021=D:\\Max"));
            line.pluginDirs.insert(label, value.mid(equals + 1));
        } else if (name == QLatin1String("--library")) {
            line.library = value;
        } else if (name == QLatin1String("--source")) {
            line.source = value;
        } else if (name == QLatin1String("--proxy")) {
            QString why;
            line.proxy = proxyAddress(value, why);
            if (line.proxy.isEmpty())
                return failWith(why);
        } else if (name == QLatin1String("--proxy-user")) {
            line.proxyUser = value;
        } else if (name == QLatin1String("--log")) {
            line.logFile = value;
        } else {
            bool *flag = name == QLatin1String("--accept-licence") ? &line.acceptLicence
                : name == QLatin1String("--allow-downgrade")       ? &line.allowDowngrade
                : name == QLatin1String("--all-versions")          ? &line.allVersions
                : name == QLatin1String("--no-library")            ? &line.noLibrary
                : name == QLatin1String("--quiet")                 ? &line.quiet
                : name == QLatin1String("--json")                  ? &line.json
                : name == QLatin1String("--brixelle-libraries")    ? &line.brixelleLibraries
                : name == QLatin1String("--user-libraries")        ? &line.userLibraries
                : name == QLatin1String("--temp-files")            ? &line.tempFiles
                : name == QLatin1String("--all-users")             ? &line.allUsers
                                                                   : &line.everything;
            *flag = true;
        }
    }
    if (actions != 1)
        return failWith(QStringLiteral("Give exactly one of --install, --uninstall, "
                                       "--download-to, --repair, --check-updates, --list, "
                                       "--user-values, --help and --version"));
    for (const Option *option : qAsConst(given)) {
        if (!option->actions.isEmpty() && !option->actions.contains(line.action))
            return failWith(
                QStringLiteral("%1 does not go with this action").arg(QLatin1String(option->name)));
    }
    if (line.allVersions && !line.versions.isEmpty())
        return failWith(QStringLiteral("Give --versions or --all-versions, not both"));
    if (line.noLibrary && !line.library.isEmpty())
        return failWith(QStringLiteral("Give --library or --no-library, not both"));
    return line;
}

bool CommandLine::showsProgress(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // A wrong command line is answered on standard error, never in a window.
    const CommandLine line = parse(arguments);
    return line.error.isEmpty() && !line.quiet
        && (line.action == Action::Install || line.action == Action::Uninstall
            || line.action == Action::Repair);
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage:\n"
        "  brixelle-setup [VERSION]                       the setup's window\n"
        "  brixelle-setup --install --accept-licence [--versions 2021,2023 | --all-versions]\n"
        "                 [--plugin-dir 2021=DIR]... [--library DIR | --no-library]\n"
        "                 [--source URL-or-DIR] [--proxy URL [--proxy-user NAME]] [--log FILE]\n"
        "                 [--quiet] [--all-users] [--allow-downgrade]\n"
        "  brixelle-setup --uninstall [--versions ... | --all-versions] [--brixelle-libraries]\n"
        "                 [--user-libraries] [--temp-files] [--everything] [--log FILE] [--quiet]\n"
        "                 [--all-users]\n"
        "  brixelle-setup --download-to DIR [--versions ... | --all-versions] [--no-library]\n"
        "                 [--source URL] [--proxy URL [--proxy-user NAME]] [--log FILE] [--quiet]\n"
        "  brixelle-setup --repair [--source URL] [--proxy URL [--proxy-user NAME]] [--log FILE]\n"
        "                 [--quiet] [--all-users]         puts back what differs or is missing\n"
        "  brixelle-setup --check-updates [--source URL] [--proxy URL [--proxy-user NAME]]\n"
        "                 [--log FILE]                    tells what an installation would change\n"
        "  brixelle-setup --list [--json]\n"
        "  brixelle-setup --user-values                   this user's values of an installation\n"
        "                                                 for all users (run at logon)\n"
        "  brixelle-setup --open install|uninstall        the setup's window on that page\n"
        "  brixelle-setup --help | --version\n"
        "\n"
        "--language CODE before everything else chooses the window's language (de, fr, ja, ko,\n"
        "pt_BR, zh_CN or en); the command line and the log speak English.\n"
        "A proxy's password is read from the environment variable BRIXELLE_PROXY_PASSWORD.\n"
        "An installation keeps what is installed when its download is an older version (exit\n"
        "code 5); --allow-downgrade installs the older version. The same version installs again.\n"
        "Exit codes: 0 done, 1 wrong command line, 2 licence not accepted, 3 3ds Max is running,\n"
        "4 nothing to do, 5 something failed (see the log), 6 stopped,\n"
        "7 another setup is running, 8 an update is available (--check-updates).\n");
}
