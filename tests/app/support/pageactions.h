#pragma once

#include <QString>

#include <functional>

class QCheckBox;
class QPushButton;
class QWidget;

// What the page tests do to the setup window, as a user would.

// How long an installation or removal may take on the slowest machine the suites run on (a
// sanitizer build, Wine); a wait for one ends as soon as it is over.
constexpr int kWorkTimeoutMs = 60000;

// Lets deferred deletions and pending events run, as control returning to the loop would.
void settle();

// The push button with this text on the page, or null.
QPushButton *buttonOn(QWidget *page, const QString &text);

// Clicks the page's button with this text; fails the test when there is none.
void clickButton(QWidget *page, const QString &text);

// Clicks the box until it shows the state wanted.
void tick(QCheckBox *box, bool on);

// Acts on a widget as soon as `find` returns it (a modal dialog that opens, a row that starts),
// looking again every few milliseconds while the event loop runs, instead of after a guessed
// delay; gives up after timeoutMs.
void whenFound(const std::function<QWidget *()> &find, const std::function<void(QWidget *)> &act,
               int timeoutMs = 20000);
