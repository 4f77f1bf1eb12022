#include "pageactions.h"

#include "app/brixellesetupdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

void settle()
{
    // An installation or removal that runs on its own thread ends first.
    QList<QPointer<BrixelleSetupDlg>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrixelleSetupDlg *>(top))
            windows.append(window);
    }
    for (const QPointer<BrixelleSetupDlg> &window : windows)
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isWorking(), 60000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QPushButton *buttonOn(QWidget *page, const QString &text)
{
    for (QPushButton *button : page->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

void clickButton(QWidget *page, const QString &text)
{
    QPushButton *button = buttonOn(page, text);
    QVERIFY2(button, qPrintable(text));
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void tick(QCheckBox *box, bool on)
{
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(box->isChecked(), on);
}
