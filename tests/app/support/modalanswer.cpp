/*
 * A 10 ms timer, which keeps firing inside a message box's own event loop, finds the active modal
 * box, records what it shows and presses the next answer while the test is still blocked in that
 * box.
 */
#include "modalanswer.h"

#include <QAbstractButton>
#include <QApplication>

ModalAnswers::ModalAnswers(QList<QMessageBox::StandardButton> answers)
{
    for (QMessageBox::StandardButton answer : answers)
        buttons.append([answer] { return answer; });
    timer = startTimer(10);
}

ModalAnswers::ModalAnswers(QList<Answer> answers)
    : buttons(std::move(answers))
{
    timer = startTimer(10);
}

ModalAnswers::~ModalAnswers()
{
    killTimer(timer);
}

void ModalAnswers::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    // Set before the answer function or the click runs, since either may spin the event loop and
    // let another poll find the same box.
    box->setProperty("answered", true);
    texts.append(box->text());
    details.append(box->informativeText());
    titles.append(box->windowTitle());
    QStringList shown;
    for (const QAbstractButton *button : box->buttons())
        shown.append(button->text());
    buttonTexts.append(shown.join(QLatin1Char('|')));
    // Once the list is used up, Ok is tried; a box without the chosen button is rejected.
    const QMessageBox::StandardButton answer =
        buttons.isEmpty() ? QMessageBox::Ok : buttons.takeFirst()();
    if (QAbstractButton *button = box->button(answer))
        button->click();
    else
        box->reject();
}
