// SPDX-License-Identifier: GPL-3.0-or-later
// The repeat guard alone, on a control that records what reaches it: X's release + press pairs
// with one timestamp become one auto-repeated press, with the window system asked whether the key
// is still down; real releases reach the control once, in order, and events without a timestamp
// pass untouched. Every key behind a waiting release waits too, and goes to the control that has
// the focus when it is delivered.
#include "ui/key_repeat_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;
using namespace beugung;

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

// Two controls in one window, each writing down the keys it gets: "+a" press, "-a" release.
class KeyOrder : public ::testing::Test {
protected:
    struct Control final : QWidget {
        using QWidget::QWidget;
        QStringList *seen = nullptr;
        std::function<void(const QKeyEvent &)> onKey;
        std::function<void()> onClick;
        bool ignores = false; // hands every key and click on to its parent, as a label does

        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::MouseButtonRelease) {
                *seen << u"click@"_s + objectName();
                if (onClick)
                    onClick();
                event->setAccepted(!ignores);
                return !ignores;
            }
            if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
                return QWidget::event(event);
            const auto *key = static_cast<QKeyEvent *>(event);
            *seen << (event->type() == QEvent::KeyPress ? u"+"_s : u"-"_s) +
                         (key->isAutoRepeat() ? u"r"_s : QString()) + key->text() + u"@"_s +
                         objectName();
            if (onKey)
                onKey(*key);
            event->setAccepted(!ignores);
            return !ignores;
        }
    };

    QStringList seen;
    std::set<QString> keysDown; // by text
    QWidget window;
    Control *first = new Control(&window);
    Control *second = new Control(&window);
    KeyRepeatGuard guard;
    ulong time = 1000;

    // A release still down waits `giveUpAfter` for its press: so long by default that no test
    // depends on how fast the machine is.
    explicit KeyOrder(std::chrono::milliseconds giveUpAfter = std::chrono::hours(1))
        : guard(
              &window,
              [this](quint32 code) -> std::optional<bool> {
                  return keysDown.count(QString(QChar(code))) > 0;
              },
              giveUpAfter)
    {
    }

    void SetUp() override
    {
        for (Control *control : {first, second}) {
            control->seen = &seen;
            control->setFocusPolicy(Qt::StrongFocus);
        }
        first->setObjectName(u"first"_s);
        second->setObjectName(u"second"_s);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
    }

    // Sends a stroke to the control with the focus, as the window system would; the key's text
    // is its scan code for the fake key state.
    void send(QEvent::Type type, const QString &text, ulong timestamp = 0)
    {
        QKeyEvent event(type, Qt::Key_A + (text.front().unicode() - u'a'), Qt::NoModifier,
                        text.front().unicode(), 0, 0, text);
        event.setTimestamp(timestamp ? timestamp : time += 40);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
    void tap(const QString &text)
    {
        send(QEvent::KeyPress, text);
        send(QEvent::KeyRelease, text);
    }
    static void settle() { QCoreApplication::processEvents(); }
};

TEST_F(KeyOrder, KeysTypedAfterAWaitingReleaseWaitBehindItAndKeepTheirOrder)
{
    tap(u"a"_s);
    tap(u"b"_s);
    send(QEvent::KeyPress, u"c"_s);
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s})) << "the press of b overtook the release of a";
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s, u"-a@first"_s, u"+b@first"_s, u"-b@first"_s,
                                 u"+c@first"_s}));
}

TEST_F(KeyOrder, EachKeyGoesToTheControlThatHasTheFocusWhenItIsHandled)
{
    // The release of a moves the focus, as F5 moves it into the answer box.
    first->onKey = [this](const QKeyEvent &key) {
        if (key.type() == QEvent::KeyRelease)
            second->setFocus();
    };
    tap(u"a"_s);
    tap(u"b"_s); // sent while first still has the focus: the trainer has not got to a yet
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s, u"-a@first"_s, u"+b@second"_s, u"-b@second"_s}));
}

TEST_F(KeyOrder, EventsQueuedForADialogThatIsGoneGoToTheWindowLeftOrNowhere)
{
    auto *dialog = new QWidget(&window, Qt::Dialog);
    auto *inDialog = new Control(dialog);
    inDialog->setObjectName(u"inDialog"_s);
    inDialog->seen = &seen;
    inDialog->setFocusPolicy(Qt::StrongFocus);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    inDialog->setFocus();
    tap(u"a"_s); // its release waits
    QTest::mouseClick(inDialog, Qt::LeftButton);
    tap(u"b"_s); // queued for the dialog's control
    // Closed meanwhile, as a key before these would close it: the click goes with it.
    delete dialog;
    QApplication::setActiveWindow(&window);
    first->setFocus();
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@inDialog"_s, u"-a@first"_s, u"+b@first"_s, u"-b@first"_s}));
}

TEST_F(KeyOrder, ARepeatBehindAnotherKeysReleaseIsStillARepeat)
{
    tap(u"a"_s);
    keysDown.insert(u"b"_s);
    send(QEvent::KeyPress, u"b"_s);
    send(QEvent::KeyRelease, u"b"_s, 5000);
    send(QEvent::KeyPress, u"b"_s, 5000);
    keysDown.clear();
    send(QEvent::KeyRelease, u"b"_s);
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s, u"-a@first"_s, u"+b@first"_s, u"+rb@first"_s,
                                 u"-b@first"_s}));
}

TEST_F(KeyOrder, AReleaseWhoseKeyIsStillDownHoldsTheRestBack)
{
    // The window system holds a down: the release waits for its next press.
    keysDown.insert(u"a"_s);
    send(QEvent::KeyPress, u"a"_s);
    send(QEvent::KeyRelease, u"a"_s);
    settle();
    tap(u"b"_s);
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s}));
}

class GiveUp : public KeyOrder {
protected:
    GiveUp() : KeyOrder(std::chrono::milliseconds(50)) {}
};

TEST_F(GiveUp, AReleaseWhosePressNeverComesStopsWaitingAndLetsTheRestGo)
{
    // The window system holds a down, but its next press never reaches the window.
    keysDown.insert(u"a"_s);
    send(QEvent::KeyPress, u"a"_s);
    send(QEvent::KeyRelease, u"a"_s);
    settle();
    tap(u"b"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 4; }, 5000));
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s, u"-a@first"_s, u"+b@first"_s, u"-b@first"_s}));
}

TEST_F(KeyOrder, ASecondReleaseOfAKeyHeldDownLeavesOneRelease)
{
    // The press between the two went elsewhere (a shortcut took it): the first was a repeat's.
    keysDown.insert(u"a"_s);
    send(QEvent::KeyPress, u"a"_s);
    send(QEvent::KeyRelease, u"a"_s);
    settle();
    keysDown.clear();
    send(QEvent::KeyRelease, u"a"_s);
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@first"_s, u"-a@first"_s}));
}

// A control inside `first` that passes everything on to it; the focus is there.
class Propagation : public KeyOrder {
protected:
    Control *inner = new Control(first);

    void SetUp() override
    {
        KeyOrder::SetUp();
        inner->setObjectName(u"inner"_s);
        inner->seen = &seen;
        inner->ignores = true;
        inner->setFocusPolicy(Qt::StrongFocus);
        inner->setFocus();
    }
};

TEST_F(Propagation, AKeyTheControlPassesOnReachesItsParentOnceAndInOrder)
{
    // While the press is handled, its release comes in and has to wait for the repeat decision.
    inner->onKey = [this](const QKeyEvent &key) {
        if (key.type() == QEvent::KeyPress) {
            inner->onKey = nullptr;
            send(QEvent::KeyRelease, u"a"_s);
        }
    };
    send(QEvent::KeyPress, u"a"_s);
    settle();
    EXPECT_EQ(seen, (QStringList{u"+a@inner"_s, u"+a@first"_s, u"-a@inner"_s, u"-a@first"_s}));
}

TEST_F(Propagation, AClickTheControlPassesOnReachesItsParentOnceAndInOrder)
{
    inner->onClick = [this] {
        inner->onClick = nullptr;
        tap(u"b"_s); // typed during the click: its release waits
    };
    QTest::mouseClick(inner, Qt::LeftButton);
    settle();
    EXPECT_EQ(seen, (QStringList{u"click@inner"_s, u"+b@inner"_s, u"+b@first"_s, u"click@first"_s,
                                 u"-b@inner"_s, u"-b@first"_s}));
}

TEST_F(KeyOrder, AKeySentAgainInTheSameEventObjectWaitsLikeAnyNewKey)
{
    // As a key made on the stack of one function lands where the last one was, timestamp 0.
    QKeyEvent untimed(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, u"b"_s);
    QApplication::sendEvent(first, &untimed);
    send(QEvent::KeyPress, u"a"_s);
    send(QEvent::KeyRelease, u"a"_s); // waits for the repeat decision
    QApplication::sendEvent(first, &untimed);
    EXPECT_EQ(seen, (QStringList{u"+b@first"_s, u"+a@first"_s}));
    settle();
    EXPECT_EQ(seen, (QStringList{u"+b@first"_s, u"+a@first"_s, u"-a@first"_s, u"+b@first"_s}));
}

} // namespace
