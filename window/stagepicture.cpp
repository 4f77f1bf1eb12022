#include "stagepicture.h"

#include "common/setupreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>

namespace {

// Never shown from here: the artwork tool draws their translations into the pictures. They are
// listed so that lupdate keeps them in the .ts files for the translators.
[[maybe_unused]] const char *const kCaptions[] = {
    QT_TRANSLATE_NOOP("StagePicture", "Welcome to the installation\nof the Brixelle plug-in"),
    QT_TRANSLATE_NOOP("StagePicture", "The installation\nis complete"),
    QT_TRANSLATE_NOOP("StagePicture", "Not everything\ncould be installed"),
    QT_TRANSLATE_NOOP("StagePicture", "We are sorry\nto see you go"),
    QT_TRANSLATE_NOOP("StagePicture", "The uninstallation\nis complete"),
    QT_TRANSLATE_NOOP("StagePicture", "Not everything\ncould be removed"),
};

} // namespace

namespace stagepicture {

QString path(const QString &stage)
{
    const QString language = QLocale().name();
    for (const QString &folder : {language, language.section(QLatin1Char('_'), 0, 0)}) {
        const QString translated = QStringLiteral(":/rc/images/%1/%2.png").arg(folder, stage);
        if (QFile::exists(translated))
            return translated;
    }
    return QStringLiteral(":/rc/images/%1.png").arg(stage);
}

QString endPicture(Work work, const SetupReport &report)
{
    const bool removal = work == Work::Removal;
    if (!report.allDone())
        return path(removal ? QStringLiteral("uninstall_failed")
                            : QStringLiteral("install_failed"));
    return path(removal ? QStringLiteral("uninstall_finish") : QStringLiteral("install_finish"));
}

QPixmap picture(const QString &path)
{
    QPixmap shown(path);
    const QString english = QStringLiteral(":/rc/images/") + QFileInfo(path).fileName();
    if (shown.isNull() || path == english)
        return shown;
    QPixmap whole(english);
    if (whole.isNull() || shown.height() >= whole.height())
        return shown;
    QPainter painter(&whole);
    painter.drawPixmap(0, 0, shown);
    return whole;
}

} // namespace stagepicture
