#include "progresswindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

ProgressWindow::ProgressWindow()
{
    setWindowTitle(QStringLiteral("Brixelle setup"));
    auto *layout = new QVBoxLayout(this);
    current = new QLabel(this);
    lines = new QPlainTextEdit(this);
    lines->setReadOnly(true);
    layout->addWidget(current);
    layout->addWidget(lines, 1);
    resize(600, 300);
}

void ProgressWindow::append(const QString &line, bool failure)
{
    if (!failure)
        current->setText(line);
    lines->appendPlainText(line);
}

void ProgressWindow::closeEvent(QCloseEvent *event)
{
    if (finished)
        event->accept();
    else
        event->ignore();
}
