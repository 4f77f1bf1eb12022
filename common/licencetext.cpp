/*
 * Decodes through Qt's Windows-1252 codec, or as Latin-1 where there is none.
 */
#include "licencetext.h"

#include <QTextCodec>

QString decodeLicenceText(const QByteArray &bytes)
{
    if (QTextCodec *codec = QTextCodec::codecForName("Windows-1252"))
        return codec->toUnicode(bytes);
    return QString::fromLatin1(bytes);
}
