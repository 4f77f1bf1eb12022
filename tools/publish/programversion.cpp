#include "programversion.h"

#include "archive/littleendian.h"

#include <QFile>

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
    const auto *product = reinterpret_cast<const std::uint8_t *>(bytes.constData()) + at + 16;
    const std::uint32_t high = archive::read32(product);
    const std::uint32_t low = archive::read32(product + 4);
    return QStringLiteral("%1.%2.%3.%4")
        .arg(high >> 16)
        .arg(high & 0xffff)
        .arg(low >> 16)
        .arg(low & 0xffff);
}
