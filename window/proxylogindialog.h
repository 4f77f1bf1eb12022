#pragma once

#include "download/downloadbatch.h"

#include <QDialog>
#include <QNetworkProxy>

#include <optional>

class QLineEdit;

// Asks for the user name and password that a proxy wants to see. The window asks once per run:
// the answer stays in memory until the program ends and is never written anywhere.
class ProxyLoginDialog : public QDialog
{
    Q_OBJECT

public:
    ProxyLoginDialog(const QNetworkProxy &proxy, QWidget *parent);

    QLineEdit *passwordField() const { return password; }

    // The first call of a run asks; later ones give the same answer. None after Cancel.
    static std::optional<ProxyCredentials> askOnce(const QNetworkProxy &proxy, QWidget *parent);

private:
    QLineEdit *user;
    QLineEdit *password;
};
