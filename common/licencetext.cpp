#include "licencetext.h"

#include <QFile>
#include <QTextCodec>

// The texts live in the core, a static library whose self-registration the linker may drop:
// naming them here links them into every program that decodes a licence, before main.
static void registerLicenceTexts()
{
    Q_INIT_RESOURCE(licence);
}

QString decodeLicenceText(const QByteArray &bytes)
{
    if (QTextCodec *codec = QTextCodec::codecForName("Windows-1252"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}

QByteArray englishLicence()
{
    registerLicenceTexts();
    QFile resource(QStringLiteral(":/rc/text/agreement_en.txt"));
    if (!resource.open(QIODevice::ReadOnly))
        return QByteArray();
    return resource.readAll();
}
