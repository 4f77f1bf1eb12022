#pragma once

#include <QHash>
#include <QString>

namespace archive {
struct ArchiveReader;
class ZipDirectory;
} // namespace archive

// Whether the setup will install every entry of a library archive as it is named: the archive
// opens with the setup's own reader, each name is a portable one that stays inside the library
// folder and names no other entry's file, and each entry unpacks whole and matches its CRC-32.
class LibraryArchiveCheck
{
public:
    // False at the first entry that fails, with the entry's name and why in problem().
    bool check(const QString &archivePath);
    QString problem() const { return m_problem; }
    int entryCount() const { return m_entryCount; }

private:
    bool checkEntry(const archive::ZipDirectory &directory, archive::ArchiveReader *reader,
                    int index);
    bool checkName(const QString &name, const QString &cleaned);
    bool checkPlace(const QString &name, const QString &key, bool isFolder);
    bool checkHostFiles(const QString &archivePath);
    bool refuse(const QString &name, const QString &why);

    QString m_problem;
    int m_entryCount = 0;
    QHash<QString, QString> m_files; // key to the name that holds it
    QHash<QString, QString> m_folders; // key to the first name that needs it as a folder
};
