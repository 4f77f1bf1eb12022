#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

// Answers the modal message boxes that appear while a test acts: each box gets the next button
// of the list, and its title and text are kept for the test to check.
class ModalAnswers : public QObject
{
    Q_OBJECT

public:
    using Answer = std::function<QMessageBox::StandardButton()>;
    explicit ModalAnswers(QList<QMessageBox::StandardButton> buttons);
    explicit ModalAnswers(QList<Answer> answers);
    ~ModalAnswers() override;

    QStringList texts;
    QStringList details; // the informative texts
    QStringList titles;
    QStringList buttonTexts; // each box's buttons, joined by "|"

private:
    void poll();

    QList<Answer> buttons;
    int timer = 0;

protected:
    void timerEvent(QTimerEvent *) override { poll(); }
};
