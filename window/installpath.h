#pragma once

#include <QWidget>

class SetupSession;
class QCheckBox;
class QLineEdit;
class QPushButton;

// One row of the install page: a version (or the library), its directory and a browse button.
class installPath : public QWidget
{
    Q_OBJECT

public:
    installPath(const QString &label, QWidget *parent);

    const QString label; // the row's key: "2021", or the library's label in any language
    SetupSession *session = nullptr;
    QCheckBox *checkBox = nullptr;
    QLineEdit *pathEdit = nullptr;
    QPushButton *browseButton = nullptr;

signals:
    void onSetOff();

public slots:
    void onSelectDir();
    void onState();
};
