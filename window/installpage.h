#pragma once

#include <QPointer>
#include <QWidget>

class SetupSession;
class DownloadManager;
class QCheckBox;
class QVBoxLayout;

// Page 2: one row per 3ds Max version and one for the library; Install downloads what the rows
// ask for and then runs the installation.
class installPage : public QWidget
{
    Q_OBJECT

public:
    installPage(SetupSession &session, QWidget *parent);

    QCheckBox *installAllBox() const { return allBox; }
    QVBoxLayout *rows() const { return rowsLayout; }

public slots:
    void setAllOff();
    void onAllclicked();
    void onDownload();

private:
    // Whether the versions, folders and "Install all" can be changed.
    void lockChoices(bool locked);

    SetupSession &session;
    QVBoxLayout *rowsLayout = nullptr;
    QCheckBox *allBox = nullptr;
    bool guard = false;
    QPointer<DownloadManager> activeDialog;
};
