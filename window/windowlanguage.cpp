#include "windowlanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cstring>

namespace {

const char *const kOption = "--language";
const QString kSource = QStringLiteral("en");
const QString kOwnPrefix = QStringLiteral("brixelle_");

QString resource(const QString &file)
{
    return QStringLiteral(":/translations/") + file;
}

} // namespace

// The translations are a resource bundle of their own, made at build time; its initialiser is
// declared in the global namespace.
static void initTranslationResources()
{
    Q_INIT_RESOURCE(translations);
}

QString WindowLanguage::takeOption(int &argc, char *argv[])
{
    if (argc < 2 || std::strcmp(argv[1], kOption) != 0)
        return QString();
    const int taken = argc > 2 ? 2 : 1;
    const QString code = taken == 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (int i = 1; i + taken <= argc; ++i)
        argv[i] = argv[i + taken];
    argc -= taken;
    return code;
}

QStringList WindowLanguage::carried()
{
    initTranslationResources();
    QStringList codes {kSource};
    const QStringList files =
        QDir(resource(QString())).entryList({kOwnPrefix + QStringLiteral("*.qm")}, QDir::Files);
    for (const QString &file : files)
        codes.append(QFileInfo(file).completeBaseName().mid(kOwnPrefix.size()));
    return codes;
}

QString WindowLanguage::match(const QStringList &wanted)
{
    const QStringList codes = carried();
    for (const QString &name : wanted) {
        const QLocale want(QString(name).replace(QLatin1Char('-'), QLatin1Char('_')));
        if (want.language() == QLocale::C)
            continue;
        // A country of the same language and script: Portuguese for Portugal reads Brazil's,
        // but Traditional Chinese does not read as Simplified.
        QString sameLanguage;
        for (const QString &code : codes) {
            const QLocale have(code);
            if (have.language() != want.language() || have.script() != want.script())
                continue;
            if (have.country() == want.country())
                return code;
            if (sameLanguage.isEmpty())
                sameLanguage = code;
        }
        if (!sameLanguage.isEmpty())
            return sameLanguage;
    }
    return kSource;
}

WindowLanguage::WindowLanguage(const QString &asked)
    : language(match(asked.isEmpty() ? QLocale::system().uiLanguages() : QStringList {asked}))
{
    QLocale::setDefault(QLocale(language));
    if (language == kSource)
        return;
    if (own.load(resource(kOwnPrefix + language)))
        QCoreApplication::installTranslator(&own);
    if (qt.load(resource(QStringLiteral("qtbase_") + language)))
        QCoreApplication::installTranslator(&qt);
}

WindowLanguage::~WindowLanguage()
{
    QCoreApplication::removeTranslator(&qt);
    QCoreApplication::removeTranslator(&own);
}
