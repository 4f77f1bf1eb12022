#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// One row of the uninstall page: a version with its recorded plug-in directory.
class unInstallPath : public QWidget
{
    Q_OBJECT

public:
    unInstallPath(const QString &label, QWidget *page);

    QCheckBox *checkBox = nullptr;
    QLineEdit *pathEdit = nullptr;
    QPushButton *browseButton = nullptr;

signals:
    void onSetOff();

public slots:
    void onState(int state);
};
