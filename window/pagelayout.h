#pragma once

#include <QString>

class SetupSession;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;
class QSpacerItem;
class QVBoxLayout;

// Building blocks that the pages of the setup window share.
namespace pagelayout {

QSpacerItem *horizontalSpacer();
QSpacerItem *verticalSpacer();

// The page's title, centred over a spacing of 10 pixels.
void addTitle(QVBoxLayout *layout, const QString &text);

// The bottom row: "Back" to the start page at the left and the page's action at the right,
// each 20 pixels in; Esc presses "Back". Returns the action's button.
QPushButton *addBackAndAction(QVBoxLayout *layout, SetupSession &session, const QString &action);

// The keyboard's way through a page, once it is built: Tab follows the reading order (see
// chainTabsInReadingOrder), Enter presses the focused button, or else the page's main one, and
// the page's focus goes first to what a user does first.
void setKeyboardPath(QWidget *page, QPushButton *mainButton, QWidget *first);
// Puts the controls of a built page or dialog into the Tab chain in the order of its layouts,
// which is the reading order: rows top to bottom, each row left to right, the rows inside a
// scrolling area in their place. Qt's own chain follows the order in which the widgets found
// their parents, which is not.
void chainTabsInReadingOrder(QWidget *within);
// Gives the focus to that first control, once the page is in the window.
void focusFirst(QWidget *page);

// Rows that scroll inside the page band when there are more than it holds, so that the window
// keeps its size whatever the number of 3ds Max versions.
QScrollArea *scrollingRows(QWidget *rows);

// A row's check box and directory field at the heights the Linux build gives them: each system's
// font engine rounds the same font's height its own way, and a pixel a row adds up over ten rows.
void fixRowHeights(QCheckBox *box, QLineEdit *field);

// What a screen reader says of a row's directory field and its browse button ("...").
void nameRow(const QString &label, QLineEdit *field, QPushButton *browse);

} // namespace pagelayout
