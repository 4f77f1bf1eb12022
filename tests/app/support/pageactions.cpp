#include "pageactions.h"

#include "window/brixellesetupdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void settle()
{
    // An installation or removal that runs on its own thread ends first.
    QList<QPointer<BrixelleSetupDlg>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrixelleSetupDlg *>(top))
            windows.append(window);
    }
    // A window deleted during the wait turns its QPointer null, which counts as finished.
    for (const QPointer<BrixelleSetupDlg> &window : windows)
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isWorking(), kWorkTimeoutMs);
    // processEvents does not run deferred deletions, so they are sent explicitly.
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
    // Clicks near the left edge, where the indicator is; the centre of a wide box may lie beyond
    // the part that reacts.
    if (box->isChecked() != on)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    QCOMPARE(box->isChecked(), on);
}

void whenFound(const std::function<QWidget *()> &find, const std::function<void(QWidget *)> &act,
               int timeoutMs)
{
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, find, act, timeoutMs] {
        QWidget *found = find();
        if (!found && clock->elapsed() < timeoutMs)
            return;
        // Stopped before act runs, because act may open a nested loop in which the timer would
        // fire again.
        poll->stop();
        poll->deleteLater();
        delete clock;
        if (found)
            act(found);
    });
    poll->start(5);
}
