#include "olderversionquestion.h"

#include "boxtitle.h"
#include "download/downloaddirectory.h"
#include "hosts/pluginlayout.h"
#include "install/olderdownload.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QString question(const OlderDownload &older)
{
    const QString what = older.label == pluginlayout::libraryLabel()
        ? QCoreApplication::translate("OlderVersionQuestion", "The library")
        : QCoreApplication::translate("OlderVersionQuestion", "Brixelle for 3ds Max %1")
              .arg(older.label);
    const QString installed = QString::fromStdString(older.installed.toString());
    if (older.offered.isNone())
        return QCoreApplication::translate(
                   "OlderVersionQuestion",
                   "%1 is installed in version %2. The download carries no version, which counts "
                   "as older than every version.\n\nReplace the installed version with it?")
            .arg(what, installed);
    return QCoreApplication::translate(
               "OlderVersionQuestion",
               "%1 is installed in version %2. The download is version %3, an older "
               "version.\n\nReplace the installed version with the older one?")
        .arg(what, installed, QString::fromStdString(older.offered.toString()));
}

} // namespace

QStringList askAboutOlderDownloads(QWidget *parent, const QStringList &labels)
{
    QStringList agreed;
    const QString downloads = downloadDirectory();
    if (downloads.isEmpty())
        return agreed;
    for (const QString &label : labels) {
        const std::optional<OlderDownload> older =
            olderDownload(label, downloadPathOf(label, downloads));
        if (!older)
            continue;
        QMessageBox box(QMessageBox::Question, boxTitle(), question(*older),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setObjectName(QStringLiteral("OLDERVERSIONQUESTION"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes)
            agreed.append(label);
    }
    return agreed;
}
