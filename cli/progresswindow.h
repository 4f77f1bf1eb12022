#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// What an installation or removal from the command line shows without --quiet: the line it is
// at, and every line so far. It asks nothing, and it cannot be closed while the run goes on.
class ProgressWindow : public QWidget
{
    Q_OBJECT

public:
    ProgressWindow();

    // The run goes on another thread: the line shows once this thread's event loop paints it.
    void append(const QString &line, bool failure);
    void finish() { finished = true; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *current = nullptr;
    QPlainTextEdit *lines = nullptr;
    bool finished = false;
};
