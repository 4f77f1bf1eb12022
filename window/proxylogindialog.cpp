#include "proxylogindialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

ProxyLoginDialog::ProxyLoginDialog(const QNetworkProxy &proxy, QWidget *parent)
    : QDialog(parent)
    , user(new QLineEdit(this))
    , password(new QLineEdit(this))
{
    setWindowTitle(tr("Proxy"));
    auto *text =
        new QLabel(tr("The proxy %1 asks for a user name and password.")
                       .arg(QStringLiteral("%1:%2").arg(proxy.hostName()).arg(proxy.port())),
                   this);
    text->setWordWrap(true);
    password->setEchoMode(QLineEdit::Password);
    auto *fields = new QFormLayout;
    fields->addRow(tr("User name:"), user);
    fields->addRow(tr("Password:"), password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setMinimumWidth(400);
}

std::optional<ProxyCredentials> ProxyLoginDialog::askOnce(const QNetworkProxy &proxy,
                                                          QWidget *parent)
{
    static bool asked = false;
    static std::optional<ProxyCredentials> answer;
    if (asked)
        return answer;
    asked = true;
    ProxyLoginDialog dialog(proxy, parent);
    if (dialog.exec() == QDialog::Accepted)
        answer = ProxyCredentials {dialog.user->text(), dialog.password->text()};
    return answer;
}
