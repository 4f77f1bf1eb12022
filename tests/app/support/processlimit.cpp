#include "processlimit.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace processlimit {

namespace {
const char *const kNobody = "65534";
}

QString unavailable()
{
    QTemporaryFile probe;
    const bool root = probe.open() && QFileInfo(probe.fileName()).ownerId() == 0;
    if (platform::backslashIsSeparator() || launcher().isEmpty()
        || QStandardPaths::findExecutable("prlimit").isEmpty() || !root)
        return QStringLiteral(
            "the limit needs Linux, setpriv and prlimit, and root to run as another user");
    return QString();
}

QString launcher()
{
    return QStandardPaths::findExecutable("setpriv");
}

QStringList asNobody(int processes, const QString &program, const QStringList &arguments)
{
    return QStringList {QStringLiteral("--reuid=%1").arg(kNobody),
                        QStringLiteral("--regid=%1").arg(kNobody),
                        "--clear-groups",
                        QStandardPaths::findExecutable("prlimit"),
                        QStringLiteral("--nproc=%1:%1").arg(processes),
                        program}
    + arguments;
}

bool giveToNobody(const QString &folder)
{
    return QProcess::execute("chown", {"-R", QStringLiteral("%1:%1").arg(kNobody), folder}) == 0;
}

} // namespace processlimit
