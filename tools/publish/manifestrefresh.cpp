#include "manifestrefresh.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// The build places it, with its schemas, as the installation does: bin/ and share/ side by side.
QString scriptPath()
{
    const QString path =
        QDir::cleanPath(QCoreApplication::applicationDirPath()
                        + QStringLiteral("/../share/brixelle-setup/winget/make_manifests.py"));
    return QFile::exists(path) ? path : QString();
}
} // namespace

bool ManifestRefresh::write(const QString &version, const QString &installer,
                            const QString &installerUrl, const QString &outFolder)
{
    const QString script = scriptPath();
    if (script.isEmpty()) {
        m_problem = QStringLiteral("make_manifests.py is not in share/brixelle-setup/winget "
                                   "beside this program's folder");
        return false;
    }
    QTemporaryDir scratch;
    QFile facts(scratch.filePath(QStringLiteral("facts.json")));
    const QJsonObject values {
        {QStringLiteral("version"), version},
        {QStringLiteral("displayName"), QStringLiteral(BRIXELLE_DISPLAY_NAME)},
        {QStringLiteral("publisher"), QStringLiteral(BRIXELLE_PUBLISHER)},
        {QStringLiteral("uninstallKey"), QStringLiteral(BRIXELLE_UNINSTALL_KEY)},
    };
    if (!scratch.isValid() || !facts.open(QIODevice::WriteOnly)
        || facts.write(QJsonDocument(values).toJson()) < 0 || !facts.flush()) {
        m_problem = QStringLiteral("the manifests' facts could not be written: %1")
                        .arg(facts.errorString());
        return false;
    }
    facts.close();
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"),
                 {script, QStringLiteral("--facts"), facts.fileName(),
                  QStringLiteral("--installer"), installer, QStringLiteral("--url"), installerUrl,
                  QStringLiteral("--out"), outFolder});
    const bool ended = python.waitForStarted() && python.waitForFinished(120000);
    const QString said = QString::fromLocal8Bit(python.readAll()).trimmed();
    if (!ended || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        m_problem = QStringLiteral("the manifests were not written (python3 %1): %2")
                        .arg(QDir::toNativeSeparators(script),
                             said.isEmpty() ? python.errorString() : said);
        return false;
    }
    return true;
}
