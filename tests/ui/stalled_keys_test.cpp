// SPDX-License-Identifier: GPL-3.0-or-later
// Keys typed while the trainer was stalled reach it as one burst of presses and releases, each with
// a timestamp of its own. They are handled as typed: a release waiting for the repeat decision
// holds every later key behind it, and each key goes to the control that has the focus by the time
// it is handled, also to a message box that a key before it opened.
#include "support/trainer_harness.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

struct Stroke {
    Qt::Key key;
    QString text;
    Qt::KeyboardModifiers modifiers;
};

// "F2 rosam Enter" as strokes: the named keys, Alt+T (Alt held around the T), and every other
// word typed letter by letter.
std::vector<Stroke> strokes(const QString &keys)
{
    static const std::map<QString, Stroke> named{
        {u"F1"_s, {Qt::Key_F1, {}, {}}},
        {u"F2"_s, {Qt::Key_F2, {}, {}}},
        {u"F5"_s, {Qt::Key_F5, {}, {}}},
        {u"F7"_s, {Qt::Key_F7, {}, {}}},
        {u"Enter"_s, {Qt::Key_Return, u"\r"_s, {}}},
        {u"Esc"_s, {Qt::Key_Escape, u"\x1b"_s, {}}},
        {u"Alt+T"_s, {Qt::Key_T, u"t"_s, Qt::AltModifier}}};
    std::vector<Stroke> result;
    for (const QString &word : keys.split(u' ')) {
        if (const auto found = named.find(word); found != named.end()) {
            result.push_back(found->second);
            continue;
        }
        for (const QChar letter : word)
            result.push_back(
                {static_cast<Qt::Key>(Qt::Key_A + (letter.unicode() - u'a')), QString(letter), {}});
    }
    return result;
}

// Queues the strokes as the window system hands them over after a stall: all at once, 40 ms
// apart, to the control that has the focus now (the trainer has handled none of them yet).
void sendBurst(const QString &keys, ulong time = 10000)
{
    QWidget *focus = QApplication::focusWidget();
    auto send = [&](QEvent::Type type, Qt::Key key, const QString &text,
                    Qt::KeyboardModifiers modifiers) {
        auto *event = new QKeyEvent(type, key, modifiers, text);
        event->setTimestamp(time += 40);
        QCoreApplication::postEvent(focus ? focus : QApplication::activeWindow(), event);
    };
    for (const Stroke &stroke : strokes(keys)) {
        const bool alt = stroke.modifiers.testFlag(Qt::AltModifier);
        if (alt)
            send(QEvent::KeyPress, Qt::Key_Alt, {}, Qt::AltModifier);
        send(QEvent::KeyPress, stroke.key, stroke.text, stroke.modifiers);
        send(QEvent::KeyRelease, stroke.key, stroke.text, stroke.modifiers);
        if (alt)
            send(QEvent::KeyRelease, Qt::Key_Alt, {}, Qt::NoModifier);
    }
}

class StalledKeys : public ::testing::Test {
protected:
    TrainerHarness t;
    frmHaupt &w = t.window;

    void SetUp() override
    {
        // rosa, f: its Akkusativ Singular is "rosam".
        t.folder.write(u"a.txt"_s,
                       crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"}));
        t.folder.write(u"a-w.txt"_s, crlfLines({"rosa,ros,f"}));
        t.start(t.folder.write(u"kurs.ind"_s, crlfLines({"a.txt,a-Deklination,a-w.txt"})));
        t.random.values.assign(6, pick(4, 10));
    }

    // Waits until the burst is handled: the score shows `max` possible points.
    void waitForScore(int max)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return w.lblMaxPunkte->text().toInt() == max; }, 5000));
        QTest::qWait(50); // nothing more may happen after it
    }
};

struct Burst {
    const char *name;
    const char *before; // typed one key at a time, handled as it comes
    const char *burst;
    int points;
    int max;
};

void PrintTo(const Burst &burst, std::ostream *out)
{
    *out << burst.name;
}

class StalledBurst : public StalledKeys, public ::testing::WithParamInterface<Burst> {};

TEST_P(StalledBurst, IsHandledAsTyped)
{
    const Burst &burst = GetParam();
    for (const Stroke &stroke : strokes(QString::fromLatin1(burst.before)))
        t.key(stroke.key, stroke.modifiers);
    sendBurst(QString::fromLatin1(burst.burst));
    waitForScore(burst.max);
    EXPECT_EQ(w.lblPunkte->text().toInt(), burst.points);
    EXPECT_EQ(w.txtLösung->text(), u"rosam"_s);
    EXPECT_EQ(genderBoxState(w.chkFemininum), GenderBoxState::Ticked);
    EXPECT_EQ(genderBoxState(w.chkMaskulinum), GenderBoxState::Clear);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StalledBurst,
    ::testing::Values(
        // The gender ticked before the form: the check sees it (not 2 points and red boxes).
        Burst{"TickTypeEnter", "F5", "F2 rosam Enter", 3, 3},
        // The letters go to the answer box that "Neue Frage" focuses, not to the button.
        Burst{"NewQuestionThenAnswer", "", "F5 F2 rosam Enter", 3, 3},
        // The hint before the check: it costs its point.
        Burst{"HintThenCheck", "F5", "F2 rosam Alt+T Enter", 2, 3},
        // The correction first, then the next question: F5 is enabled by then.
        Burst{"CorrectThenAskAgain", "F5 Enter", "F7 F5 F2 rosam Enter", 3, 6}),
    [](const ::testing::TestParamInfo<Burst> &info) { return std::string(info.param.name); });

TEST_F(StalledKeys, EscTypedAfterTheAnswerClosesOnlyOnceItIsChecked)
{
    t.key(Qt::Key_F5);
    sendBurst(u"rosam F2 Enter Esc"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return t.processEnds == 1; }, 5000));
    EXPECT_EQ(w.lblPunkte->text(), u"3"_s);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"3"_s);
}

TEST_F(StalledKeys, EnterAfterAltTReachesTheHintBoxThatAltTOpened)
{
    // A real modal box over the window, as Qt's message box opens it.
    QPointer<QMessageBox> openBox;
    int boxResult = -1;
    t.prompts.whileBoxOpen = [&] {
        QMessageBox box(QMessageBox::Information, u"Tipp"_s, u"Deklination"_s, QMessageBox::Ok, &w);
        openBox = &box;
        boxResult = box.exec();
    };
    t.key(Qt::Key_F5);
    t.type(u"rosam"_s);
    t.key(Qt::Key_F2);
    sendBurst(u"Alt+T Enter"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxResult != -1; }, 5000)) << "the box stayed open";
    EXPECT_EQ(boxResult, QMessageBox::Ok);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"0"_s) << "Enter checked instead of closing the box";
    QApplication::setActiveWindow(&w); // the offscreen platform gives it back only when asked
    EXPECT_EQ(QApplication::focusWidget(), w.txtLösung);
    t.key(Qt::Key_Return);
    EXPECT_EQ(w.lblPunkte->text(), u"2"_s);
}

// Queues a click on `button`, as the window system hands it over.
void postClick(QWidget *button)
{
    const QPointF centre = QRectF(button->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(
            button,
            new QMouseEvent(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier));
}

TEST_F(StalledKeys, AClickWaitsBehindTheKeysTypedBeforeIt)
{
    t.key(Qt::Key_F5);
    sendBurst(u"rosam F2"_s);
    postClick(w.cmdCheck); // came after the letters and the tick
    waitForScore(3);
    EXPECT_EQ(w.lblPunkte->text(), u"3"_s);
}

TEST_F(StalledKeys, AClickOnTheWindowBehindABoxThatAKeyOpenedIsBlockedByTheBox)
{
    int boxResult = -1;
    t.prompts.whileBoxOpen = [&] {
        QMessageBox box(QMessageBox::Information, u"Tipp"_s, u"Deklination"_s, QMessageBox::Ok, &w);
        boxResult = box.exec();
    };
    t.key(Qt::Key_F5);
    t.type(u"rosam"_s);
    sendBurst(u"Alt+T"_s);
    postClick(w.cmdCheck); // lands on the window while the hint box is open over it
    sendBurst(u"Enter"_s, 20000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxResult != -1; }, 5000)) << "the box stayed open";
    QTest::qWait(50);
    EXPECT_EQ(w.lblMaxPunkte->text(), u"0"_s) << "the click checked past the box";
}

} // namespace
