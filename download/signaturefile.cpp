#include "signaturefile.h"

#include "downloaddirectory.h"

#include <QFile>

bool saveSignatureBeside(const QString &filePath, const QByteArray &signature, QString &why)
{
    QFile file(signaturePath(filePath));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(signature) == signature.size() && file.flush())
        return true;
    why = file.errorString();
    file.remove();
    return false;
}
