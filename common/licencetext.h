#pragma once

#include <QByteArray>
#include <QString>

// The licence texts are stored in Windows-1252 whatever the system's code page: decoding them as
// such gives the right quotation marks everywhere.
QString decodeLicenceText(const QByteArray &bytes);

// The English licence as the core's resources hold it (:/rc/text/agreement_en.txt, where a
// maker's translations sit beside it); empty where it cannot be read.
QByteArray englishLicence();
