#pragma once

#include <QString>

// The licence texts are stored in Windows-1252 whatever the system's code page: decoding them as
// such gives the right quotation marks everywhere.
QString decodeLicenceText(const QByteArray &bytes);
