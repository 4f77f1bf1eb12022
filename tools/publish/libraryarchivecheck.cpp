#include "libraryarchivecheck.h"

#include "archive/archivereader.h"
#include "archive/entryname.h"
#include "archive/portablename.h"
#include "archive/zipdirectory.h"
#include "download/libraryplan.h"
#include "hosts/pluginlayout.h"
#include "platform/files.h"
#include "platform/textcodec.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

namespace {

QString resultWords(archive::ArchiveResult result)
{
    switch (result) {
    case archive::ArchiveResult::Ok:
        return QStringLiteral("no problem");
    case archive::ArchiveResult::NoFile:
        return QStringLiteral("the setup could not create its file (a name too long or refused)");
    case archive::ArchiveResult::WriteFailed:
        return QStringLiteral("its file could not be written");
    case archive::ArchiveResult::Corrupt:
        return QStringLiteral("its local header and central record disagree, or its "
                              "compression method is unknown");
    case archive::ArchiveResult::ReadFailed:
        return QStringLiteral("the archive could not be read at this entry");
    case archive::ArchiveResult::PasswordMismatch:
        return QStringLiteral("it is encrypted");
    case archive::ArchiveResult::BadIndex:
        return QStringLiteral("the central directory does not hold it");
    case archive::ArchiveResult::InflateFailed:
        return QStringLiteral("its data does not inflate whole or does not match its CRC-32");
    }
    return QStringLiteral("unknown result 0x%1").arg(static_cast<uint>(result), 0, 16);
}

} // namespace

bool LibraryArchiveCheck::refuse(const QString &name, const QString &why)
{
    m_problem =
        QStringLiteral("%1: %2").arg(name.isEmpty() ? QStringLiteral("(no name)") : name, why);
    return false;
}

bool LibraryArchiveCheck::check(const QString &archivePath)
{
    m_problem.clear();
    m_entryCount = 0;
    const std::u16string path = QDir::toNativeSeparators(archivePath).toStdU16String();
    // The names as stored, before the reader cleans them: a name the reader would have to clean
    // lands elsewhere than it says.
    platform::File file = platform::File::openForReading(path);
    archive::ZipDirectory directory;
    archive::ArchiveHandle reader(archive::openArchive(path));
    if (!file.isOpen() || !directory.read(file) || !reader)
        return refuse(QDir::toNativeSeparators(archivePath),
                      QStringLiteral("not a ZIP archive the setup can read"));
    archive::ArchiveEntry entry;
    archive::describeEntry(reader.get(), -1, entry);
    m_entryCount = entry.index;
    if (m_entryCount == 0 || directory.entryCount() != static_cast<std::uint64_t>(m_entryCount))
        return refuse(QDir::toNativeSeparators(archivePath),
                      QStringLiteral("the archive holds no entries the setup can list"));

    QTemporaryDir scratch;
    if (!scratch.isValid())
        return refuse(
            QDir::toNativeSeparators(archivePath),
            QStringLiteral("no temporary folder to unpack it into: %1").arg(scratch.errorString()));
    archive::setBaseDirectory(reader.get(),
                              QDir::toNativeSeparators(scratch.path()).toStdU16String());

    QHash<QString, QString> files; // key to the name that holds it
    QHash<QString, QString> folders; // key to the first name that needs it as a folder
    for (int i = 0; i < m_entryCount; ++i) {
        archive::CentralRecord record;
        if (!directory.record(static_cast<std::uint64_t>(i), record))
            return refuse(QStringLiteral("entry %1").arg(i), QStringLiteral("unreadable record"));
        const std::string &stored = record.storedName;
        const QString name = QString::fromStdU16String(platform::fromUtf8(stored));
        if (stored.find('\0') != std::string::npos)
            return refuse(name, QStringLiteral("the name holds a zero byte"));
        if (platform::toUtf8(platform::fromUtf8(stored)) != stored)
            return refuse(name, QStringLiteral("the name is not UTF-8"));
        const archive::ArchiveResult described = archive::describeEntry(reader.get(), i, entry);
        if (described != archive::ArchiveResult::Ok)
            return refuse(name, resultWords(described));
        const QString cleaned = QString::fromUtf16(entry.name);
        const QStringList components =
            QString(cleaned).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
        if (cleaned != name || components.contains(QStringLiteral("..")))
            return refuse(name,
                          QStringLiteral("the name leaves the library folder (a drive, a leading "
                                         "separator or \"..\")"));
        if (!archive::isPortablePath(cleaned.toStdU16String()))
            return refuse(name,
                          QStringLiteral("Windows reads the name as another (a device name, a "
                                         "\":\", a trailing dot or space, or a character it "
                                         "refuses)"));
        const bool isFolder = entry.attributes & platform::AttributeDirectory;
        const QString key = LibraryPlan::entryKey(cleaned);
        if (key.isEmpty() && !isFolder)
            return refuse(name, QStringLiteral("the name names the library folder itself"));
        if (!isFolder) {
            if (files.contains(key))
                return refuse(
                    name, QStringLiteral("the same file as the entry %1").arg(files.value(key)));
            if (folders.contains(key))
                return refuse(name,
                              QStringLiteral("a file where the entry %1 needs a folder")
                                  .arg(folders.value(key)));
            files.insert(key, name);
        }
        // Every folder above the entry, and the entry itself when it is one.
        const QStringList parts = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (int depth = 1; depth <= parts.size() - (isFolder ? 0 : 1); ++depth) {
            const QString folder = parts.mid(0, depth).join(QLatin1Char('/'));
            if (files.contains(folder))
                return refuse(name,
                              QStringLiteral("needs a folder where the entry %1 is a file")
                                  .arg(files.value(folder)));
            if (!folders.contains(folder))
                folders.insert(folder, name);
        }
        const archive::ArchiveResult unpacked = archive::extractEntry(reader.get(), i, entry.name);
        if (unpacked != archive::ArchiveResult::Ok) {
            const QString system =
                QString::fromStdU16String(archive::lastFailureReason(reader.get()));
            return refuse(name,
                          system.isEmpty() ? resultWords(unpacked)
                                           : resultWords(unpacked) + QStringLiteral(": ") + system);
        }
    }

    // The setup copies these from the library into every 3ds Max; without them each
    // installation would fail.
    QStringList missing;
    for (const pluginlayout::HostFile &hostFile : pluginlayout::hostFiles) {
        const QString source = QString::fromLatin1(hostFile.source)
                                   .mid(1)
                                   .replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!files.contains(LibraryPlan::entryKey(source)) && !missing.contains(source))
            missing.append(source);
    }
    if (!missing.isEmpty())
        return refuse(QDir::toNativeSeparators(archivePath),
                      QStringLiteral("the setup copies into 3ds Max what the archive lacks: %1")
                          .arg(missing.join(QStringLiteral(", "))));
    return true;
}
