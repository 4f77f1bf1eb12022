#include "startpage.h"

#include "common/licencetext.h"
#include "hostguard.h"
#include "pagelayout.h"
#include "stagepicture.h"
#include "window/setupsession.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

startPage::startPage(SetupSession &session, QWidget *parent)
    : QWidget(parent)
    , session(session)
{
    emit session.pictureRequested(stagepicture::path(QStringLiteral("agree")));

    auto *layout = new QVBoxLayout;
    pagelayout::addTitle(layout,
                         tr("To install Brixele plugin you must accept the License Agreement"));

    agreement = new QTextEdit(this);
    agreement->setAccessibleName(tr("Licence agreement"));
    agreement->setTabStopDistance(10);
    fillAgreement();
    layout->addWidget(agreement, 2);
    layout->addSpacing(10);

    auto *acceptRow = new QHBoxLayout;
    acceptRow->addSpacerItem(pagelayout::horizontalSpacer());
    acceptBox = new QCheckBox(tr("I accept the license agreement"));
    acceptRow->addWidget(acceptBox);
    acceptRow->addSpacing(20);
    layout->addLayout(acceptRow, 0);
    layout->addSpacing(40);
    layout->addSpacerItem(pagelayout::verticalSpacer());

    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    auto *exitButton = new QPushButton(tr("Exit"));
    buttons->addWidget(exitButton);
    buttons->addSpacerItem(pagelayout::horizontalSpacer());
    if (session.versionGiven) {
        installButton = new QPushButton(tr("Next step"));
        buttons->addWidget(installButton);
    } else {
        uninstallButton = new QPushButton(tr("Uninstall"));
        buttons->addWidget(uninstallButton);
        buttons->addSpacing(10);
        installButton = new QPushButton(tr("Install"));
        buttons->addWidget(installButton);
        connect(uninstallButton, &QPushButton::clicked, this, &startPage::onUnInstall);
    }
    buttons->addSpacing(20);
    layout->addLayout(buttons, 0);
    setLayout(layout);

    installButton->setEnabled(false);
    connect(installButton, &QPushButton::clicked, this, &startPage::onInstall);
    connect(acceptBox, &QCheckBox::stateChanged, this, &startPage::onAgr);
    connect(exitButton, &QPushButton::clicked, &session, &SetupSession::closeRequested);
    // Space accepts, then Enter goes on; "Install" stays disabled until the licence is accepted.
    pagelayout::setKeyboardPath(this, installButton, acceptBox);
}

void startPage::fillAgreement()
{
    // The maker's own translation where the resources carry one for the window's language.
    const QString language = QLocale().name();
    QFile file;
    for (const QString &suffix :
         {language, language.section(QLatin1Char('_'), 0, 0), QStringLiteral("en")}) {
        file.setFileName(QStringLiteral(":/rc/text/agreement_%1.txt").arg(suffix));
        if (file.exists())
            break;
    }
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        appendAgreement(agreement, file.readAll());
    QTextCursor cursor = agreement->textCursor();
    cursor.movePosition(QTextCursor::Start, QTextCursor::MoveAnchor);
    agreement->setTextCursor(cursor);
    agreement->setReadOnly(true);
}

void startPage::appendAgreement(QTextEdit *view, const QByteArray &text)
{
    QTextCharFormat heading;
    heading.setFontPointSize(11);
    heading.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    const QTextCharFormat body;
    const QRegularExpression marker(QStringLiteral("<H>"));

    QString decoded = decodeLicenceText(text);
    decoded.remove(QLatin1Char('\r'));
    QStringList lines = decoded.split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not open another one.
    if (decoded.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString &line : lines) {
        const bool isHeading = line.contains(marker);
        if (isHeading)
            line.remove(marker);
        view->setCurrentCharFormat(isHeading ? heading : body);
        view->append(line);
    }
}

void startPage::onAgr()
{
    installButton->setEnabled(acceptBox->isChecked());
}

void startPage::onInstall()
{
    if (ensureHostClosed(window()))
        emit session.pageRequested(SetupSession::InstallPage);
}

void startPage::onUnInstall()
{
    if (ensureHostClosed(window()))
        emit session.pageRequested(SetupSession::UninstallPage);
}
