#include "publishcommandline.h"

PublishCommandLine::PublishCommandLine()
    : m_release(QStringLiteral("release"),
                QStringLiteral("The release folder: home.zip and the modules Brixelle_<3ds Max "
                               "version>x64.dlt, beside it or under plugins/, and optionally "
                               "brixelle-setup.exe."),
                QStringLiteral("folder"))
    , m_key(QStringLiteral("key"), QStringLiteral("The minisign secret key."),
            QStringLiteral("file"))
    , m_version(QStringLiteral("version"), QStringLiteral("This release's version."),
                QStringLiteral("version"))
    , m_lastVersion(QStringLiteral("last-version"),
                    QStringLiteral("The last version published, or \"none\" for the first."),
                    QStringLiteral("version"))
    , m_outFolder(QStringLiteral("out"),
                  QStringLiteral("Where to leave the folder to upload (new or empty)."),
                  QStringLiteral("folder"))
    , m_installerUrl(QStringLiteral("installer-url"),
                     QStringLiteral("Where the package manager downloads brixelle-setup.exe from."),
                     QStringLiteral("url"))
{
    m_parser.setApplicationDescription(
        QStringLiteral("Checks the library archive, signs every file of a release with its name "
                       "and version, writes the library's index and the package manager's "
                       "manifests, and leaves the folder to upload. The key's password is asked "
                       "on the terminal, or taken from BRIXELLE_KEY_PASSWORD."));
    m_parser.addHelpOption();
    m_parser.addOptions({m_release, m_key, m_version, m_lastVersion, m_outFolder, m_installerUrl});
}

std::optional<int> PublishCommandLine::read(const QStringList &arguments, QTextStream &out,
                                            QTextStream &err)
{
    if (!m_parser.parse(arguments)) {
        err << "brixelle-publish: " << m_parser.errorText() << '\n';
        return PublishRun::BadCommandLine;
    }
    if (m_parser.isSet(QStringLiteral("help"))) {
        out << m_parser.helpText();
        return PublishRun::Published;
    }
    QStringList missing;
    for (const QCommandLineOption *option :
         {&m_release, &m_key, &m_version, &m_lastVersion, &m_outFolder}) {
        if (!m_parser.isSet(*option))
            missing.append(QStringLiteral("--") + option->names().first());
    }
    if (!missing.isEmpty() || !m_parser.positionalArguments().isEmpty()) {
        err << "brixelle-publish: "
            << (missing.isEmpty() ? QStringLiteral("unexpected arguments: ")
                        + m_parser.positionalArguments().join(QLatin1Char(' '))
                                  : QStringLiteral("missing ") + missing.join(QStringLiteral(", ")))
            << "\n"
            << m_parser.helpText();
        return PublishRun::BadCommandLine;
    }
    return std::nullopt;
}

PublishRun::Options PublishCommandLine::options() const
{
    PublishRun::Options options;
    options.releaseFolder = m_parser.value(m_release);
    options.secretKeyFile = m_parser.value(m_key);
    options.version = m_parser.value(m_version);
    options.lastVersion = m_parser.value(m_lastVersion);
    options.outFolder = m_parser.value(m_outFolder);
    options.installerUrl = m_parser.value(m_installerUrl);
    // Never an argument: a command line is for every user of the machine to read.
    options.passwordGiven = qEnvironmentVariableIsSet("BRIXELLE_KEY_PASSWORD");
    options.password = qEnvironmentVariable("BRIXELLE_KEY_PASSWORD");
    return options;
}
