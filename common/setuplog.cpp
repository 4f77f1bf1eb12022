#include "setuplog.h"

#include "localpath.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace setuplog {

namespace {

struct Log
{
    QMutex mutex;
    QString path;
    QFile file;
};

Log &theLog()
{
    static Log log;
    return log;
}

} // namespace

QString defaultPath()
{
    const QString directory = QString::fromStdU16String(
        platform::privateTemporaryDirectory(QDir::tempPath().toStdU16String()));
    if (directory.isEmpty())
        return QString();
    return localPath(directory + QStringLiteral("\\brixelle-setup.log"));
}

void useFile(const QString &path)
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    log.file.close();
    log.path = path;
}

QString path()
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    if (log.path.isEmpty())
        log.path = defaultPath();
    return log.path;
}

void write(const QString &event)
{
    const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)
        + QStringLiteral("  ") + event + QLatin1Char('\n');
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    if (log.path.isEmpty())
        log.path = defaultPath();
    if (!log.file.isOpen() && !log.path.isEmpty()) {
        log.file.setFileName(log.path);
        log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
    }
    if (log.file.isOpen()) {
        log.file.write(line.toUtf8());
        log.file.flush();
    }
}

} // namespace setuplog
