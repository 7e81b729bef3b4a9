// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat guard alone, on a control that records what reaches it: X's release + press pairs
// with one timestamp become one auto-repeated press, with the window system asked whether the key
// is still down; real releases reach the control once, in order, and events without a timestamp
// pass untouched.
#include "ui/key_repeat_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// A control that writes down every key event it gets: "+" press, "-" release, "r" auto-repeat.
class Recorder final : public QWidget {
public:
    QStringList seen;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto *key = static_cast<QKeyEvent *>(event);
            seen << (event->type() == QEvent::KeyPress ? u"+"_s : u"-"_s) +
                        (key->isAutoRepeat() ? u"r"_s : QString()) +
                        QString::number(key->timestamp());
            return true;
        }
        return QWidget::event(event);
    }
};

constexpr quint32 scanCode = 36; // Return on a PC keyboard under X

class Guard : public ::testing::Test {
protected:
    std::set<quint32> keysDown; // what the fake window system reports as held
    bool canTell = true;
    Recorder control;
    KeyRepeatGuard guard{&control, [this](quint32 code) -> std::optional<bool> {
                             if (!canTell)
                                 return std::nullopt;
                             return keysDown.count(code) > 0;
                         }};

    // A press holds the key down at the fake server; a test lets go by clearing keysDown.
    void send(QEvent::Type type, ulong timestamp)
    {
        if (type == QEvent::KeyPress)
            keysDown.insert(scanCode);
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, scanCode, 0, 0, u"\r"_s);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(&control, &event);
    }
    void press(ulong timestamp) { send(QEvent::KeyPress, timestamp); }
    void release(ulong timestamp) { send(QEvent::KeyRelease, timestamp); }
    static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(Guard, APairWhosePressIsLateIsStillARepeatWhileTheKeyIsDown)
{
    press(100);
    release(600); // the press of this pair is not delivered yet
    settle();     // the window system says the key is down, so the release waits
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s}));
    press(600);
    release(640);
    press(640);
    keysDown.clear(); // let go
    release(900);
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"+r600"_s, u"+r640"_s, u"-900"_s}));
}

TEST_F(Guard, ANewStrokeAfterAWaitingReleaseLetsThatReleaseGoFirst)
{
    press(100);
    release(200);
    settle(); // still down as far as the server knew: the user pressed again at once
    press(260);
    keysDown.clear();
    release(300);
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"-200"_s, u"+260"_s, u"-300"_s}));
}

TEST_F(Guard, TwoStrokesQueuedBeforeTheKeyStateWasAskedStayTwoStrokes)
{
    // Both strokes arrive in one go, as after the trainer was descheduled: the second press has
    // a timestamp of its own, so the first release was real even though nobody asked yet.
    press(100);
    release(200);
    press(300);
    release(400);
    keysDown.clear();
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"-200"_s, u"+300"_s, u"-400"_s}));
}

TEST_F(Guard, APressArrivingAfterItsReleaseWasLetGoIsStillARepeat)
{
    // The server had already sent the real release when asked: the key was up.
    press(100);
    release(600);
    keysDown.clear();
    settle();
    press(600); // the late half of the pair
    keysDown.clear();
    release(650);
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"-600"_s, u"+r600"_s, u"-650"_s}));
}

TEST_F(Guard, WithoutTheWindowSystemAPairDeliveredTogetherIsARepeat)
{
    canTell = false;
    press(100);
    release(600);
    press(600);
    release(700);
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"+r600"_s, u"-700"_s}));
}

TEST_F(Guard, LeavingTheWindowDropsAReleaseThatWaitsForItsPress)
{
    press(100);
    release(600);
    settle();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&control, &deactivate);
    press(2000);
    keysDown.clear();
    release(2100);
    settle();
    EXPECT_EQ(control.seen, (QStringList{u"+100"_s, u"+2000"_s, u"-2100"_s}));
}

TEST_F(Guard, EventsWithoutATimestampPassAtOnce)
{
    press(0);
    release(0);
    press(0);
    EXPECT_EQ(control.seen, (QStringList{u"+0"_s, u"-0"_s, u"+0"_s}));
}

} // namespace
