#pragma once

#include <QByteArray>
#include <QString>

// Writes a download's signature beside it (see signaturePath()), replacing what was there;
// false, with the system's reason in `why`, when it could not be written whole.
bool saveSignatureBeside(const QString &filePath, const QByteArray &signature, QString &why);
