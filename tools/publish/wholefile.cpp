#include "wholefile.h"

#include <QFile>
#include <QSaveFile>

#include <vector>

bool saveWholeFile(const QString &path, const QByteArray &bytes, QString &why)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0 && file.commit())
        return true;
    why = file.errorString();
    return false;
}

bool readFileInBlocks(QFile &file,
                      const std::function<void(const unsigned char *, std::size_t)> &take)
{
    std::vector<char> block(1 << 20);
    for (;;) {
        const qint64 got = file.read(block.data(), static_cast<qint64>(block.size()));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        take(reinterpret_cast<const unsigned char *>(block.data()), static_cast<std::size_t>(got));
    }
}
