#include "setuplog.h"

#include "localpath.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <cstdlib>

namespace setuplog {

namespace {

struct Log
{
    QMutex mutex;
    QString path;
    platform::File file;
    QString failure;
    bool tried = false; // a log that failed is not tried again for every line

    bool openLocked()
    {
        if (file.isOpen())
            return true;
        if (tried)
            return false;
        tried = true;
        if (path.isEmpty())
            path = defaultPath();
        if (path.isEmpty()) {
            std::u16string why;
            platform::privateTemporaryDirectory(platform::systemTemporaryDirectory(), why);
            failure = QStringLiteral("there is no private temporary directory to keep it in: %1")
                          .arg(QString::fromStdU16String(why));
            return false;
        }
        std::u16string why;
        file = platform::File::openOwnFile(QDir::toNativeSeparators(path).toStdU16String(),
                                           platform::File::WriteMode::Append, why);
        if (!file.isOpen())
            failure = QStringLiteral("%1 cannot be written: %2")
                          .arg(QDir::toNativeSeparators(path), QString::fromStdU16String(why));
        return file.isOpen();
    }
};

Log &theLog()
{
    // Built at the first call; C++ lets one thread build it while the others wait.
    static Log log;
    return log;
}

} // namespace

QString defaultPath()
{
    const QString directory = QString::fromStdU16String(
        platform::privateTemporaryDirectory(platform::systemTemporaryDirectory()));
    if (directory.isEmpty())
        return QString();
    return localPath(directory + QStringLiteral("\\brixelle-setup.log"));
}

void useFile(const QString &path)
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    // Lines already written stay in the former file. Clearing `tried` lets the next line, or
    // open(), try the new path even after a failure.
    log.file.close();
    log.path = path;
    log.failure.clear();
    log.tried = false;
}

QString path()
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    if (log.path.isEmpty())
        log.path = defaultPath();
    return log.path;
}

bool open()
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    return log.openLocked();
}

QString failure()
{
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    return log.failure;
}

namespace {
// For the tests that kill a run at a chosen point: BRIXELLE_TEST_EXIT_AFTER="TEXT|N" ends the
// process at once, as a kill would (no handler, no destructor), after the Nth line that holds
// TEXT. Each such line follows the step it tells of.
void exitWhenAsked(const QString &event)
{
    // An unset variable splits into a single empty part, so the size test below fails and nothing
    // is counted. With "copied|2" the process ends at the second line that contains "copied", as
    // `seen` grows only on a match.
    static const QStringList asked =
        qEnvironmentVariable("BRIXELLE_TEST_EXIT_AFTER").split(QLatin1Char('|'));
    static int seen = 0;
    if (asked.size() == 2 && event.contains(asked.first()) && ++seen == asked.last().toInt())
        std::_Exit(137);
}
} // namespace

void write(const QString &event)
{
    // The time is taken before waiting for the mutex, so lines from several threads may stand
    // slightly out of order.
    const QByteArray line = (QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)
                             + QStringLiteral("  ") + event + QLatin1Char('\n'))
                                .toUtf8();
    Log &log = theLog();
    QMutexLocker lock(&log.mutex);
    if (log.openLocked())
        log.file.write(line.constData(), static_cast<std::size_t>(line.size()));
    // Called after the line has been handed to the file and still under the lock, which also
    // guards the counter in there.
    exitWhenAsked(event);
}

QString number(qint64 value)
{
    return QLocale(QLocale::English).toString(value);
}

} // namespace setuplog
