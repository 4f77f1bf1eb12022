#pragma once

#include <QWidget>

class SetupSession;
class QCheckBox;
class QVBoxLayout;

// Page 1: the versions with a recorded installation, the library options and the removal.
class unInstallPage : public QWidget
{
    Q_OBJECT

public:
    unInstallPage(SetupSession &session, QWidget *parent);

    QCheckBox *uninstallAllBox() const { return allBox; }
    QCheckBox *pluginLibrariesBox() const { return pluginLibraries; }
    QCheckBox *userLibrariesBox() const { return userLibraries; }
    QCheckBox *tempFilesBox() const { return tempFiles; }
    QVBoxLayout *rows() const { return rowsLayout; }

public slots:
    void onState(int state);
    void setAllOff();
    void onAllclicked();
    void onUnInstall();

private:
    SetupSession &session;
    QVBoxLayout *rowsLayout = nullptr;
    QCheckBox *allBox = nullptr;
    QCheckBox *pluginLibraries = nullptr;
    QCheckBox *userLibraries = nullptr;
    QCheckBox *tempFiles = nullptr;
    bool guard = false;
};
