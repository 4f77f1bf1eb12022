#pragma once

#include <QString>

// The index an update fetches the library's changed entries by, made from the very archive that
// is uploaded and read back as the setup will read it before it is written.
class LibraryIndexFile
{
public:
    bool write(const QString &archivePath, const QString &indexPath);
    QString problem() const { return m_problem; }

private:
    QString m_problem;
};
