#include "installation.h"

#include "pageactions.h"

#include "hosts/pluginlayout.h"
#include "hosts/registrystrings.h"
#include "window/brixellesetupdlg.h"
#include "window/installpage.h"
#include "window/installpath.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

Installation::Installation(const QStringList &labels)
    : SetupMachine(labels, 21)
{
    for (const QString &label : labels)
        server.publish("plugins/" + pluginlayout::moduleName(label),
                       "module for 3ds Max " + label.toLatin1() + QByteArray(5000, 'm'));
    server.publishLibrary(SignedServer::sampleLibrary());
    writeRegString(pluginKey(), pluginlayout::hostPathValue(), server.baseAddress());
}

BrixelleSetupDlg &Installation::open()
{
    return openWindow(BrixelleSetupDlg::InstallPage);
}

void Installation::pressInstall()
{
    QTest::mouseClick(buttonOn(window->currentPage(), "Install"), Qt::LeftButton);
    settle();
}

bool Installation::hostFilesInstalled(const QString &label) const
{
    const QMap<QString, QByteArray> library = SignedServer::sampleLibrary();
    for (const pluginlayout::HostFile &file : pluginlayout::hostFiles) {
        const QString source = QString(file.source).mid(1).replace('\\', '/');
        if (readFile(hostFile(label, file.target)) != library.value(source))
            return false;
    }
    return true;
}

installPath *row(BrixelleSetupDlg &window, const QString &label)
{
    for (installPath *r : window.currentPage()->findChildren<installPath *>()) {
        if (r->checkBox->text() == label)
            return r;
    }
    return nullptr;
}

QCheckBox *installAll(BrixelleSetupDlg &window)
{
    return qobject_cast<installPage *>(window.currentPage())->installAllBox();
}

QString recorded(const QString &label, const char *value)
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginVersionKey(label), value);
}

QString libraryRecorded()
{
    return readRegString(platform::RegistryRoot::CurrentUser, pluginKey(),
                         pluginlayout::libraryDirValue());
}
