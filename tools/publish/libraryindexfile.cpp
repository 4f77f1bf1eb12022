#include "libraryindexfile.h"

#include "archive/libraryindex.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>

#include <cstdint>
#include <string>

bool LibraryIndexFile::write(const QString &archivePath, const QString &indexPath)
{
    m_problem.clear();
    archive::LibraryIndex index;
    std::string why;
    if (!archive::LibraryIndex::fromArchive(QDir::toNativeSeparators(archivePath).toStdU16String(),
                                            index, why)) {
        m_problem = QStringLiteral("the library's index cannot be made: %1")
                        .arg(QString::fromStdString(why));
        return false;
    }
    const std::string text = index.toText();
    archive::LibraryIndex readBack;
    if (!archive::LibraryIndex::parse(text, readBack, why) || readBack != index
        || readBack.archiveSize != static_cast<std::uint64_t>(QFileInfo(archivePath).size())) {
        m_problem = QStringLiteral("the library's index does not read back as written: %1")
                        .arg(QString::fromStdString(why));
        return false;
    }
    QString written;
    if (!saveWholeFile(indexPath, QByteArray::fromStdString(text), written)) {
        m_problem = QStringLiteral("the library's index cannot be written: %1").arg(written);
        return false;
    }
    return true;
}
