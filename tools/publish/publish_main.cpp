// brixelle-publish: checks, signs and indexes a release of the plug-in in one command, for the
// maker (see docs/releases.md).
#include "publishrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brixelle-publish"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Checks the library archive, signs every file of a release with its name "
                       "and version, writes the library's index and the package manager's "
                       "manifests, and leaves the folder to upload. The key's password is asked "
                       "on the terminal, or taken from BRIXELLE_KEY_PASSWORD."));
    parser.addHelpOption();
    const QCommandLineOption release(QStringLiteral("release"),
                                     QStringLiteral("The release folder: home.zip and the modules "
                                                    "Brixelle_<3ds Max version>x64.dlt, beside it "
                                                    "or under plugins/, and optionally "
                                                    "brixelle-setup.exe."),
                                     QStringLiteral("folder"));
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("The minisign secret key."),
                                 QStringLiteral("file"));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("This release's version."),
                                     QStringLiteral("version"));
    const QCommandLineOption lastVersion(
        QStringLiteral("last-version"),
        QStringLiteral("The last version published, or \"none\" for the first."),
        QStringLiteral("version"));
    const QCommandLineOption outFolder(QStringLiteral("out"),
                                       QStringLiteral("Where to leave the folder to upload (new "
                                                      "or empty)."),
                                       QStringLiteral("folder"));
    const QCommandLineOption installerUrl(
        QStringLiteral("installer-url"),
        QStringLiteral("Where the package manager downloads brixelle-setup.exe from."),
        QStringLiteral("url"));
    parser.addOptions({release, key, version, lastVersion, outFolder, installerUrl});
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "brixelle-publish: " << parser.errorText() << '\n';
        return PublishRun::BadCommandLine;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return PublishRun::Published;
    }
    QStringList missing;
    for (const QCommandLineOption *option : {&release, &key, &version, &lastVersion, &outFolder}) {
        if (!parser.isSet(*option))
            missing.append(QStringLiteral("--") + option->names().first());
    }
    if (!missing.isEmpty() || !parser.positionalArguments().isEmpty()) {
        err << "brixelle-publish: "
            << (missing.isEmpty() ? QStringLiteral("unexpected arguments: ")
                        + parser.positionalArguments().join(QLatin1Char(' '))
                                  : QStringLiteral("missing ") + missing.join(QStringLiteral(", ")))
            << "\n"
            << parser.helpText();
        return PublishRun::BadCommandLine;
    }

    PublishRun::Options options;
    options.releaseFolder = parser.value(release);
    options.secretKeyFile = parser.value(key);
    options.version = parser.value(version);
    options.lastVersion = parser.value(lastVersion);
    options.outFolder = parser.value(outFolder);
    options.installerUrl = parser.value(installerUrl);
    // Never an argument: a command line is for every user of the machine to read.
    options.passwordGiven = qEnvironmentVariableIsSet("BRIXELLE_KEY_PASSWORD");
    options.password = qEnvironmentVariable("BRIXELLE_KEY_PASSWORD");
    return PublishRun(options, out, err).run();
}
