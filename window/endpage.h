#pragma once

#include <QWidget>

class SetupSession;

// Page 3: the way out, and in a run for one 3ds Max version the way to start it.
class endPage : public QWidget
{
    Q_OBJECT

public:
    endPage(SetupSession &session, QWidget *parent);

private:
    SetupSession &session;
};
