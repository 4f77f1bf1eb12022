#pragma once

#include <QString>

#include <functional>

// Where a run without pages tells what it does: every line goes to the log, to standard output
// or, for a failure, standard error, and to the progress window when there is one.
class RunConsole
{
public:
    using View = std::function<void(const QString &line, bool failure)>;

    void showLinesIn(const View &view) { lineView = view; }
    void say(const QString &text);
    void complain(const QString &text);

private:
    View lineView;
};
