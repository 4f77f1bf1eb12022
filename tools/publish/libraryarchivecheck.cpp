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

QString slashed(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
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
    m_files.clear();
    m_folders.clear();
    const std::u16string path = QDir::toNativeSeparators(archivePath).toStdU16String();
    // The names as stored, before the reader cleans them: a name the reader would have to clean
    // lands elsewhere than it says.
    platform::File file = platform::File::openForReading(path);
    archive::ZipDirectory directory;
    archive::ArchiveHandle reader(archive::openArchive(path));
    if (!file.isOpen() || !directory.read(file) || !reader)
        return refuse(QDir::toNativeSeparators(archivePath),
                      QStringLiteral("not a ZIP archive the setup can read"));
    archive::ArchiveEntry count;
    archive::describeEntry(reader.get(), -1, count);
    m_entryCount = count.index;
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
    for (int i = 0; i < m_entryCount; ++i) {
        if (!checkEntry(directory, reader.get(), i))
            return false;
    }
    return checkHostFiles(archivePath);
}

bool LibraryArchiveCheck::checkEntry(const archive::ZipDirectory &directory,
                                     archive::ArchiveReader *reader, int index)
{
    archive::CentralRecord record;
    if (!directory.record(static_cast<std::uint64_t>(index), record))
        return refuse(QStringLiteral("entry %1").arg(index), QStringLiteral("unreadable record"));
    const std::string &stored = record.storedName;
    const QString name = QString::fromStdU16String(platform::fromUtf8(stored));
    if (stored.find('\0') != std::string::npos)
        return refuse(name, QStringLiteral("the name holds a zero byte"));
    if (platform::toUtf8(platform::fromUtf8(stored)) != stored)
        return refuse(name, QStringLiteral("the name is not UTF-8"));
    archive::ArchiveEntry entry;
    const archive::ArchiveResult described = archive::describeEntry(reader, index, entry);
    if (described != archive::ArchiveResult::Ok)
        return refuse(name, resultWords(described));
    const QString cleaned = QString::fromUtf16(entry.name);
    if (!checkName(name, cleaned)
        || !checkPlace(name, LibraryPlan::entryKey(cleaned),
                       entry.attributes & platform::AttributeDirectory))
        return false;
    const archive::ArchiveResult unpacked = archive::extractEntry(reader, index, entry.name);
    if (unpacked != archive::ArchiveResult::Ok) {
        const QString system = QString::fromStdU16String(archive::lastFailureReason(reader));
        return refuse(name,
                      system.isEmpty() ? resultWords(unpacked)
                                       : resultWords(unpacked) + QStringLiteral(": ") + system);
    }
    return true;
}

// The name as stored against the one the reader unpacks it to.
bool LibraryArchiveCheck::checkName(const QString &name, const QString &cleaned)
{
    const QStringList components = slashed(cleaned).split(QLatin1Char('/'));
    if (cleaned != name || components.contains(QStringLiteral("..")))
        return refuse(name,
                      QStringLiteral("the name leaves the library folder (a drive, a leading "
                                     "separator or \"..\")"));
    if (!archive::isPortablePath(cleaned.toStdU16String()))
        return refuse(name,
                      QStringLiteral("Windows reads the name as another (a device name, a "
                                     "\":\", a trailing dot or space, or a character it "
                                     "refuses)"));
    return true;
}

// Whether the entry's file or folder fits beside those of the entries before it.
bool LibraryArchiveCheck::checkPlace(const QString &name, const QString &key, bool isFolder)
{
    if (key.isEmpty() && !isFolder)
        return refuse(name, QStringLiteral("the name names the library folder itself"));
    if (!isFolder) {
        if (m_files.contains(key))
            return refuse(name,
                          QStringLiteral("the same file as the entry %1").arg(m_files.value(key)));
        if (m_folders.contains(key))
            return refuse(name,
                          QStringLiteral("a file where the entry %1 needs a folder")
                              .arg(m_folders.value(key)));
        m_files.insert(key, name);
    }
    // Every folder above the entry, and the entry itself when it is one.
    const QStringList parts = key.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int depth = 1; depth <= parts.size() - (isFolder ? 0 : 1); ++depth) {
        const QString folder = parts.mid(0, depth).join(QLatin1Char('/'));
        if (m_files.contains(folder))
            return refuse(name,
                          QStringLiteral("needs a folder where the entry %1 is a file")
                              .arg(m_files.value(folder)));
        if (!m_folders.contains(folder))
            m_folders.insert(folder, name);
    }
    return true;
}

// The setup copies these from the library into every 3ds Max; without them each installation
// would fail.
bool LibraryArchiveCheck::checkHostFiles(const QString &archivePath)
{
    QStringList missing;
    for (const pluginlayout::HostFile &hostFile : pluginlayout::hostFiles) {
        const QString source = slashed(QString::fromLatin1(hostFile.source).mid(1));
        if (!m_files.contains(LibraryPlan::entryKey(source)) && !missing.contains(source))
            missing.append(source);
    }
    if (!missing.isEmpty())
        return refuse(QDir::toNativeSeparators(archivePath),
                      QStringLiteral("the setup copies into 3ds Max what the archive lacks: %1")
                          .arg(missing.join(QStringLiteral(", "))));
    return true;
}
