#pragma once

#include <QWidget>

class BrixelleSetupDlg;

// Page 3: the way out, and in a run for one 3ds Max version the way to start it.
class endPage : public QWidget
{
    Q_OBJECT

public:
    explicit endPage(BrixelleSetupDlg *window);

private:
    BrixelleSetupDlg *window;
};
