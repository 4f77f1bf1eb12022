#pragma once

#include <QString>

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
    bool refuse(const QString &name, const QString &why);

    QString m_problem;
    int m_entryCount = 0;
};
