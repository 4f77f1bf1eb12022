#include "programversion.h"

#include <QFile>

namespace {
quint32 littleEndian32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
} // namespace

QString programProductVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // dwSignature, dwStrucVersion, the file version (two words), then the product version.
    static const QByteArray signature("\xbd\x04\xef\xfe", 4);
    const int at = bytes.indexOf(signature);
    if (at < 0 || at + 24 > bytes.size())
        return {};
    const quint32 high = littleEndian32(bytes, at + 16);
    const quint32 low = littleEndian32(bytes, at + 20);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(high >> 16)
        .arg(high & 0xffff)
        .arg(low >> 16)
        .arg(low & 0xffff);
}
