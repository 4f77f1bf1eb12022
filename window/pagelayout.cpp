#include "pagelayout.h"

#include "hosts/pluginlayout.h"
#include "window/setupsession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace pagelayout {

QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(5, 5, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

void addTitle(QVBoxLayout *layout, const QString &text)
{
    auto *title = new QLabel(text);
    title->setStyleSheet(
        QStringLiteral("QLabel { background-color:transparent; font-size: 16px; }"));
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addSpacing(10);
}

QPushButton *addBackAndAction(QVBoxLayout *layout, SetupSession &session, const QString &action)
{
    auto *buttons = new QHBoxLayout;
    buttons->addSpacing(20);
    auto *back = new QPushButton(QCoreApplication::translate("PageLayout", "Back"));
    QObject::connect(back, &QPushButton::clicked, &session,
                     [&session] { emit session.pageRequested(SetupSession::StartPage); });
    back->setEnabled(!session.isWorking());
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), back);
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, back, [back] {
        if (back->isEnabled() && back->isVisible())
            back->click();
    });
    QObject::connect(&session, &SetupSession::workingChanged, back,
                     [back](bool working) { back->setEnabled(!working); });
    buttons->addWidget(back);
    buttons->addSpacerItem(horizontalSpacer());
    auto *actionButton = new QPushButton(action);
    buttons->addWidget(actionButton);
    buttons->addSpacing(20);
    layout->addLayout(buttons, 0);
    return actionButton;
}

namespace {

const char *const kFirstFocus = "brixelleFirstFocus";

void collectInLayoutOrder(QLayout *layout, QList<QWidget *> &controls);

void collectInLayoutOrder(QWidget *widget, QList<QWidget *> &controls)
{
    if (auto *area = qobject_cast<QScrollArea *>(widget)) {
        if (area->widget())
            collectInLayoutOrder(area->widget(), controls);
        return;
    }
    if (widget->focusPolicy() & Qt::TabFocus)
        controls.append(widget);
    if (widget->layout())
        collectInLayoutOrder(widget->layout(), controls);
}

void collectInLayoutOrder(QLayout *layout, QList<QWidget *> &controls)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *widget = item->widget())
            collectInLayoutOrder(widget, controls);
        else if (QLayout *inner = item->layout())
            collectInLayoutOrder(inner, controls);
    }
}

} // namespace

void chainTabsInReadingOrder(QWidget *within)
{
    QList<QWidget *> controls;
    if (within->layout())
        collectInLayoutOrder(within->layout(), controls);
    for (int i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

void setKeyboardPath(QWidget *page, QPushButton *mainButton, QWidget *first)
{
    // Not a focus proxy: Qt 5 puts a proxied page into the Tab chain in its child's place, and
    // Tab then skips most of the page.
    page->setProperty(kFirstFocus, QVariant::fromValue<QObject *>(first));
    chainTabsInReadingOrder(page);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *enter = new QShortcut(QKeySequence(key), page);
        enter->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(enter, &QShortcut::activated, page, [page, mainButton] {
            auto *focused = qobject_cast<QPushButton *>(page->focusWidget());
            QPushButton *pressed = focused && page->isAncestorOf(focused) ? focused : mainButton;
            if (pressed->isEnabled())
                pressed->click();
        });
    }
}

void focusFirst(QWidget *page)
{
    auto *first = qobject_cast<QWidget *>(page->property(kFirstFocus).value<QObject *>());
    (first ? first : page)->setFocus(Qt::OtherFocusReason);
}

QScrollArea *scrollingRows(QWidget *rows)
{
    auto *area = new QScrollArea;
    area->setWidget(rows);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // Tab goes through the rows themselves; the area scrolls to whichever has the focus.
    area->setFocusPolicy(Qt::NoFocus);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return area;
}

void fixRowHeights(QCheckBox *box, QLineEdit *field)
{
    box->setFixedHeight(16);
    field->setFixedHeight(23);
}

void nameRow(const QString &label, QLineEdit *field, QPushButton *browse)
{
    const bool library = label == pluginlayout::libraryLabel();
    field->setAccessibleName(
        library ? QCoreApplication::translate("PageLayout", "Library folder")
                : QCoreApplication::translate("PageLayout", "Plug-in folder for 3ds Max %1")
                      .arg(label));
    browse->setAccessibleName(
        library
            ? QCoreApplication::translate("PageLayout", "Choose the library folder")
            : QCoreApplication::translate("PageLayout", "Choose the plug-in folder for 3ds Max %1")
                  .arg(label));
}

} // namespace pagelayout
