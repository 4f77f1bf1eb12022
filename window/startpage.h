#pragma once

#include <QWidget>

class SetupSession;
class QCheckBox;
class QPushButton;
class QTextEdit;

// Page 0: the licence agreement, its acceptance and the way to installing or removing.
class startPage : public QWidget
{
    Q_OBJECT

public:
    startPage(SetupSession &session, QWidget *parent);

    QTextEdit *agreementView() const { return agreement; }
    QCheckBox *acceptanceBox() const { return acceptBox; }
    QPushButton *installationButton() const { return installButton; }
    QPushButton *removalButton() const { return uninstallButton; }

    // Appends a licence text (Windows-1252, a paragraph per line, headings marked "<H>").
    static void appendAgreement(QTextEdit *view, const QByteArray &text);

public slots:
    void onAgr();
    void onInstall();
    void onUnInstall();

private:
    void fillAgreement();

    SetupSession &session;
    QCheckBox *acceptBox = nullptr;
    QPushButton *installButton = nullptr;
    QPushButton *uninstallButton = nullptr;
    QTextEdit *agreement = nullptr;
};
