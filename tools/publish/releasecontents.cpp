#include "releasecontents.h"

#include "hosts/pluginlayout.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

namespace {
// Signatures and an index from an earlier signing by hand are made again, never carried over.
bool isRemade(const QString &name)
{
    return name.endsWith(QStringLiteral(".minisig"))
        || name == pluginlayout::archiveName() + QStringLiteral(".index");
}
} // namespace

const QString &ReleaseContents::installerName()
{
    static const QString name = QStringLiteral("brixelle-setup.exe");
    return name;
}

bool ReleaseContents::take(const QString &relative, const QString &path)
{
    // The labels the setup finds are the last four characters of a 3ds Max folder's name.
    static const QRegularExpression module(QRegularExpression::anchoredPattern(
        QStringLiteral("(plugins/)?Brixelle_(\\d{4})x64\\.dlt")));
    const QRegularExpressionMatch match = module.match(relative);
    if (relative == pluginlayout::archiveName()) {
        library = path;
    } else if (match.hasMatch()) {
        const QString label = match.captured(2);
        if (modules.contains(label)) {
            m_problem = QStringLiteral("%1: a second module for 3ds Max %2").arg(relative, label);
            return false;
        }
        modules.insert(label, path);
    } else if (relative == installerName()) {
        installer = path;
    } else if (!isRemade(relative.mid(relative.lastIndexOf(QLatin1Char('/')) + 1))) {
        m_problem = QStringLiteral("%1: the setup downloads nothing by this name (it takes %2 "
                                   "and Brixelle_<3ds Max version>x64.dlt)")
                        .arg(relative, pluginlayout::archiveName());
        return false;
    }
    return true;
}

bool ReleaseContents::read(const QString &releaseFolder)
{
    folder = QDir(releaseFolder).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        m_problem = QStringLiteral("%1: no such folder").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QDir root(folder);
    // Links are not followed: what is signed is what the folder itself holds.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (files.fileInfo().isSymLink()) {
            m_problem = QStringLiteral("%1: a link, not a file").arg(root.relativeFilePath(path));
            return false;
        }
        if (!take(root.relativeFilePath(path), path))
            return false;
    }
    if (library.isEmpty()) {
        m_problem = QStringLiteral("%1: no %2 in it")
                        .arg(QDir::toNativeSeparators(folder), pluginlayout::archiveName());
        return false;
    }
    return true;
}
