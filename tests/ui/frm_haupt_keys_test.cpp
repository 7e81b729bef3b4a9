// SPDX-License-Identifier: GPL-3.0-or-later
// The window's keys: released keys press enabled buttons and toggle the gender boxes, whichever
// control has the focus; Enter and Esc in the answer box.
#include "ui/control_caption.h"
#include "ui/frm_haupt.h"
#include "ui/key_table.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Each test gets its own window, shown and active, with the clicks of its push buttons counted. A
// test sends keys to one control and reads the effect from the counters, the gender boxes or the
// text of the answer box.
class WindowKeys : public ::testing::Test {
protected:
    frmHaupt window;
    // Keyed by object name. Reading a name with [] inserts it with 0, so the map is empty only
    // while nothing was clicked and nothing was read.
    std::map<QString, int> clicks;

    void SetUp() override
    {
        for (QPushButton *button : window.findChildren<QPushButton *>())
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { ++clicks[button->objectName()]; });
        window.show();
        QApplication::setActiveWindow(&window);
        // Qt gives a widget the focus only in the active window, so the setFocus() calls in the
        // tests rely on this wait. A failure here keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Sets the four buttons whose state the tests vary; "Laden" and "Ende" keep theirs.
    void enableQuestionButtons(bool on)
    {
        window.cmdNeu->setEnabled(on);
        window.cmdCheck->setEnabled(on);
        window.cmdKorr->setEnabled(on);
        window.cmdHelp->setEnabled(on);
    }

    static void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Sends the press and the release straight to the target, whichever control has the focus
        // at that moment.
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(WindowKeys, EveryRowOfTheKeyTableActsIsShownAndIsDescribed)
{
    for (const WindowKey &row : windowKeys()) {
        SCOPED_TRACE(row.description.toString().toStdString());
        auto *control = window.findChild<QAbstractButton *>(row.control.toString());
        auto *legendOn = window.findChild<QWidget *>(row.legendOn.toString());
        ASSERT_NE(control, nullptr);
        ASSERT_NE(legendOn, nullptr);
        EXPECT_EQ(captionOf(legendOn), row.legend);
        EXPECT_EQ(control->accessibleDescription(), row.description);
        // Compares addresses, so the lookup must return the table's own row. Two rows with the
        // same key and stroke would fail here, since one lookup cannot return both.
        EXPECT_EQ(findWindowKey(row.key, row.stroke), &row);

        // A released key acts with any modifier, and only on the release; an access key with Alt,
        // at once on the press.
        const Qt::KeyboardModifiers modifiers =
            row.stroke == KeyStroke::AltPress ? Qt::AltModifier : Qt::ShiftModifier;
        auto *box = qobject_cast<QCheckBox *>(control);
        // A button has acted when its counter is exactly 1, a gender box when it is ticked. The
        // lookup may add a zero entry to clicks, which leaves the sum below unchanged.
        auto acted = [&] {
            return box ? genderBoxState(box) == GenderBoxState::Ticked
                       : clicks[row.control.toString()] == 1;
        };
        for (const bool enabled : {true, false}) {
            if (box && !enabled)
                continue; // the boxes are enabled in every phase
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            // The counters start again for each pass, so the 1 that acted() looks for belongs to
            // this pass alone.
            clicks.clear();
            control->setEnabled(enabled);
            window.txtLösung->setFocus();
            QTest::keyPress(window.txtLösung, row.key, modifiers);
            // For an enabled button with a release key this is false on the press and true after
            // the release; with an access key it is true both times. For a disabled button both
            // checks expect false.
            EXPECT_EQ(acted(), enabled && row.stroke == KeyStroke::AltPress) << "on the press";
            QTest::keyRelease(window.txtLösung, row.key, modifiers);
            EXPECT_EQ(acted(), enabled);
            int allClicks = 0;
            for (const auto &[name, count] : clicks)
                allClicks += count;
            // A box must press no button at all, so its sum is 0 even though its key acted.
            EXPECT_EQ(allClicks, enabled && !box ? 1 : 0) << "pressed another button too";
            EXPECT_EQ(window.txtLösung->text(), QString()) << "typed into the answer box";
        }
        // The box was ticked by its key; clearing it leaves the later rows with the start state.
        if (box)
            setGenderBoxState(box, GenderBoxState::Clear);
        // The disabled pass ran last. With the button enabled again, a later row's key that
        // pressed it by mistake would be counted in allClicks; a disabled button would hide that.
        control->setEnabled(true);
    }
}

TEST_F(WindowKeys, TheKeyTableIsWhereEveryKeyIsNamed)
{
    // Every legend under a button, every gender box and every control that describes a key
    // takes it from a row of the table.
    QSet<QString> fromTable;
    // Holds both the widgets that show a legend and the controls that act, so either role is
    // enough to be found below.
    for (const WindowKey &row : windowKeys())
        fromTable << row.legendOn.toString() << row.control.toString();
    for (const QString &legend :
         {u"Label3"_s, u"Label4"_s, u"Label5"_s, u"Label6"_s, u"Label7"_s, u"Label8"_s,
          u"chkMaskulinum"_s, u"chkFemininum"_s, u"chkNeutrum"_s})
        EXPECT_TRUE(fromTable.contains(legend)) << legend.toStdString();
    // The other direction: a control that describes a key of its own without a row in the table
    // fails. Controls whose description is empty or starts differently are passed over.
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->accessibleDescription().startsWith(u"Taste "_s)) {
            EXPECT_TRUE(fromTable.contains(control->objectName()))
                << control->objectName().toStdString();
        }
    }
}

TEST_F(WindowKeys, FunctionKeysPressTheirEnabledButtonsFromAnyControl)
{
    // Enabled once for all three rounds, so the expected counts also need the buttons to stay
    // enabled after a click.
    enableQuestionButtons(true);
    // A line edit, a check box and a button, since each of these handles keys in its own way.
    for (QWidget *focus :
         std::initializer_list<QWidget *>{window.txtLösung, window.chkNeutrum, window.cmdLoad}) {
        focus->setFocus();
        press(focus, Qt::Key_F5);
        press(focus, Qt::Key_F6, Qt::ShiftModifier);
        press(focus, Qt::Key_F7, Qt::ControlModifier);
    }
    // Three controls with one stroke each make 3 clicks per button, and the modifier held with F6
    // or F7 makes no difference.
    EXPECT_EQ(clicks[u"cmdNeu"_s], 3);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 3);
    EXPECT_EQ(clicks[u"cmdKorr"_s], 3);
    // "Laden" had the focus in the last round; the function keys must not press the button they
    // are sent to.
    EXPECT_EQ(clicks[u"cmdLoad"_s], 0);
}

TEST_F(WindowKeys, DisabledButtonsIgnoreTheirKeys)
{
    // "Neue Frage" is enabled in a new window, so it has to be switched off here for F5 to be
    // ignored.
    enableQuestionButtons(false);
    window.txtLösung->setFocus();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
        press(window.txtLösung, key);
    press(window.txtLösung, Qt::Key_T, Qt::AltModifier);
    // Nothing has read a counter yet, so an empty map means that no button at all was clicked.
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(window.txtLösung->text().isEmpty()) << "Alt+T typed into the answer box";
}

TEST_F(WindowKeys, F1ToF3ToggleTheGenderBoxesWithAnyModifier)
{
    window.txtLösung->setFocus();
    // F1 is pressed once, F2 twice and F3 once, so m and n end ticked while f is back at clear.
    // The second F1 further down then clears m again.
    press(window.txtLösung, Qt::Key_F1, Qt::ShiftModifier);
    press(window.txtLösung, Qt::Key_F2);
    press(window.txtLösung, Qt::Key_F2);
    press(window.txtLösung, Qt::Key_F3, Qt::AltModifier);
    EXPECT_EQ(genderBoxState(window.chkMaskulinum), GenderBoxState::Ticked);
    EXPECT_EQ(genderBoxState(window.chkFemininum), GenderBoxState::Clear);
    EXPECT_EQ(genderBoxState(window.chkNeutrum), GenderBoxState::Ticked);
    press(window.txtLösung, Qt::Key_F1);
    EXPECT_EQ(genderBoxState(window.chkMaskulinum), GenderBoxState::Clear);
}

TEST_F(WindowKeys, AGreyedBoxIsClearedByItsKey)
{
    // Qt's own click on a tristate box steps from partly checked to checked. The key has to clear
    // the box instead, so leaving the step to Qt would fail this test.
    window.chkMaskulinum->setTristate(true);
    setGenderBoxState(window.chkMaskulinum, GenderBoxState::Greyed);
    // Sent to the window itself, so the key has to work without passing through a control first.
    press(&window, Qt::Key_F1);
    EXPECT_EQ(genderBoxState(window.chkMaskulinum), GenderBoxState::Clear);
}

TEST_F(WindowKeys, EscPressesEnde)
{
    window.cmdNeu->setFocus();
    press(window.cmdNeu, Qt::Key_Escape);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 1);
}

TEST_F(WindowKeys, AHeldKeyActsOnceOnRelease)
{
    window.txtLösung->setFocus();
    QTest::keyPress(window.txtLösung, Qt::Key_F5);
    EXPECT_EQ(clicks[u"cmdNeu"_s], 0) << "nothing happens on the press";
    // Five release and press pairs marked as auto-repeat, as a held key produces them. None may
    // count as letting go, so the counter stays 0 until the unmarked release after the loop.
    for (int i = 0; i < 5; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, QString(), true);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.txtLösung, &release);
        QApplication::sendEvent(window.txtLösung, &repeat);
    }
    EXPECT_EQ(clicks[u"cmdNeu"_s], 0);
    QTest::keyRelease(window.txtLösung, Qt::Key_F5);
    EXPECT_EQ(clicks[u"cmdNeu"_s], 1);
}

TEST_F(WindowKeys, AReleaseWithoutItsPressDoesNothing)
{
    // The Esc that closes a message box or the file dialog reaches the window only as a release.
    QTest::keyRelease(window.cmdNeu, Qt::Key_Escape);
    // F1 has no press before it either, so the box must not toggle.
    QTest::keyRelease(window.cmdNeu, Qt::Key_F1);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 0);
    EXPECT_EQ(genderBoxState(window.chkMaskulinum), GenderBoxState::Clear);
}

TEST_F(WindowKeys, EnterInTheAnswerBoxPressesPruefenAndNeverReachesTheBox)
{
    // QLineEdit emits returnPressed when it handles Enter itself, so this counter shows whether
    // the key got through to the box.
    int returnsSeen = 0;
    QObject::connect(window.txtLösung, &QLineEdit::returnPressed, [&] { ++returnsSeen; });
    window.cmdCheck->setEnabled(true);
    window.txtLösung->setFocus();
    QTest::keyClicks(window.txtLösung, u"rosa"_s);
    press(window.txtLösung, Qt::Key_Return);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 1);
    EXPECT_EQ(returnsSeen, 0);
    EXPECT_EQ(window.txtLösung->text(), u"rosa"_s);

    // The same key now takes the other path: the click count stays at 1 from before, and the box
    // sees its first Enter.
    window.cmdCheck->setEnabled(false);
    press(window.txtLösung, Qt::Key_Return);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 1);
    EXPECT_EQ(returnsSeen, 1) << "with Prüfen disabled, Enter goes on to the box";
}

TEST_F(WindowKeys, EscInTheAnswerBoxIsDiscardedAndClosesOnRelease)
{
    window.txtLösung->setFocus();
    QTest::keyClicks(window.txtLösung, u"ab"_s);
    // Press and release are sent apart to show that the press neither changes the text nor closes,
    // and that "Ende" is pressed by the release.
    QTest::keyPress(window.txtLösung, Qt::Key_Escape);
    EXPECT_EQ(window.txtLösung->text(), u"ab"_s);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 0);
    QTest::keyRelease(window.txtLösung, Qt::Key_Escape);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 1);
}

TEST_F(WindowKeys, AccessKeysClickLadenAndTippAtOnce)
{
    // Only "Tipp" needs enabling, as "Laden" is enabled from the start. Two controls with one
    // stroke each give 2 clicks per button.
    window.cmdHelp->setEnabled(true);
    for (QWidget *focus : std::initializer_list<QWidget *>{window.txtLösung, window.cmdNeu}) {
        focus->setFocus();
        press(focus, Qt::Key_L, Qt::AltModifier);
        press(focus, Qt::Key_T, Qt::AltModifier);
    }
    EXPECT_EQ(clicks[u"cmdLoad"_s], 2);
    EXPECT_EQ(clicks[u"cmdHelp"_s], 2);
}

TEST_F(WindowKeys, AltTThenEnterShowsTheHintBeforeTheCheckAndOnlyWhileEnabled)
{
    // Alt+T typed quickly before Enter: the check must see the hint taken.
    std::vector<QString> order;
    for (QPushButton *button : {window.cmdHelp, window.cmdCheck})
        QObject::connect(button, &QPushButton::clicked, button,
                         [&order, button] { order.push_back(button->objectName()); });
    // Connected after the recorder, so the click is noted before the button is disabled. The
    // second Alt+T then finds it disabled.
    QObject::connect(window.cmdHelp, &QPushButton::clicked, window.cmdHelp,
                     [this] { window.cmdHelp->setEnabled(false); }); // as "Tipp" does
    window.cmdHelp->setEnabled(true);
    window.cmdCheck->setEnabled(true);
    window.txtLösung->setFocus();
    press(window.txtLösung, Qt::Key_T, Qt::AltModifier);
    press(window.txtLösung, Qt::Key_Return);
    press(window.txtLösung, Qt::Key_T, Qt::AltModifier);
    QTest::qWait(200); // long enough for a (wrong) animated click to land
    // Three strokes but two entries: the last Alt+T is ignored, and the hint comes before the
    // check.
    EXPECT_EQ(order, (std::vector<QString>{u"cmdHelp"_s, u"cmdCheck"_s}));
}

// How the answer box sees a key: its key code, the text X gives it, its modifiers.
struct TypedKey {
    const char *name;
    Qt::Key key;
    // Ends with a zero for fromUtf16; an empty string makes an event that carries no text.
    const char16_t *text;
    Qt::KeyboardModifiers modifiers;
    bool checks; // types character 13, so it presses "Prüfen"
};

// GoogleTest finds this through the namespace of TypedKey and shows the name in its messages
// instead of the raw bytes.
void PrintTo(const TypedKey &typed, std::ostream *out)
{
    *out << typed.name;
}

class AnswerBoxCharacter : public WindowKeys, public ::testing::WithParamInterface<TypedKey> {};

TEST_P(AnswerBoxCharacter, OnlyCharacter13PressesPruefen)
{
    const TypedKey &typed = GetParam();
    window.cmdCheck->setEnabled(true);
    window.txtLösung->setFocus();
    QTest::keyClicks(window.txtLösung, u"rosa"_s);
    // keyClick would derive the text from the key code. Here both are given separately, so that
    // Ctrl+M can arrive with character 13 or without any text.
    QTest::sendKeyEvent(QTest::Click, window.txtLösung, typed.key, QString::fromUtf16(typed.text),
                        typed.modifiers);
    EXPECT_EQ(clicks[u"cmdCheck"_s], typed.checks ? 1 : 0);
    EXPECT_EQ(window.txtLösung->text(), u"rosa"_s);
}

// Neither key code nor text decides alone: Ctrl+M checks even without text, while Ctrl+Return
// carries character 13 and does not. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, AnswerBoxCharacter,
    ::testing::Values(TypedKey{"Return", Qt::Key_Return, u"\r", Qt::NoModifier, true},
                      TypedKey{"KeypadEnter", Qt::Key_Enter, u"\r", Qt::KeypadModifier, true},
                      TypedKey{"ShiftReturn", Qt::Key_Return, u"\r", Qt::ShiftModifier, true},
                      TypedKey{"CtrlM", Qt::Key_M, u"\r", Qt::ControlModifier, true},
                      TypedKey{"CtrlMWithoutText", Qt::Key_M, u"", Qt::ControlModifier, true},
                      TypedKey{"CtrlReturn", Qt::Key_Return, u"\r", Qt::ControlModifier, false},
                      TypedKey{"CtrlKeypadEnter", Qt::Key_Enter, u"\r",
                               Qt::ControlModifier | Qt::KeypadModifier, false},
                      TypedKey{"CtrlJ", Qt::Key_J, u"\n", Qt::ControlModifier, false}),
    [](const ::testing::TestParamInfo<TypedKey> &info) { return std::string(info.param.name); });

// X delivers a held key, on a busy machine, as a press followed by release + press pairs that share
// one timestamp and are not marked as repeats, then the real release.
void holdUnderLoad(QWidget *target, Qt::Key key, const QString &text, int pairs,
                   const std::function<void()> &whileHeld = {},
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Not 0, because the repeat guard lets events without a timestamp pass untouched. With 5 pairs
    // the press is at 1000, the pairs are at 1500, 1533, 1566, 1599 and 1632, and the last release
    // is at 1865.
    ulong time = 1000;
    auto send = [&](QEvent::Type type, ulong timestamp) {
        QKeyEvent event(type, key, modifiers, text);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    };
    send(QEvent::KeyPress, time);
    time += 500;
    for (int i = 0; i < pairs; ++i, time += 33) {
        // Both halves take the same time; that is the only sign that they belong to a repeat.
        send(QEvent::KeyRelease, time);
        send(QEvent::KeyPress, time);
    }
    // A release may be waiting for the decision whether it was real, so pending events run before
    // whileHeld looks at the result.
    QCoreApplication::processEvents();
    if (whileHeld)
        whileHeld();
    send(QEvent::KeyRelease, time + 200);
}

struct HeldKey {
    const char *name;
    Qt::Key key;
    const char16_t *text;
    const char16_t *focus;
    const char16_t *acts; // the button that counts the key's actions, or the gender box it ticks
    int actionsWhileHeld; // Enter acts on its press, the others on their release
};

void PrintTo(const HeldKey &held, std::ostream *out)
{
    *out << held.name;
}

class HeldUnderLoad : public WindowKeys, public ::testing::WithParamInterface<HeldKey> {
protected:
    // For a box this is its state and not a count: toggled twice it reads 0, which still fails a
    // check for 1.
    int actions(const QString &name)
    {
        if (auto *box = window.findChild<QCheckBox *>(name))
            return genderBoxState(box) == GenderBoxState::Ticked ? 1 : 0;
        return clicks[name];
    }
};

TEST_P(HeldUnderLoad, AHeldKeyActsOncePerPressAndRelease)
{
    const HeldKey &held = GetParam();
    const QString acts = QString::fromUtf16(held.acts);
    enableQuestionButtons(true);
    auto *focus = window.findChild<QWidget *>(QString::fromUtf16(held.focus));
    focus->setFocus();
    holdUnderLoad(focus, held.key, QString::fromUtf16(held.text), 5,
                  [&] { EXPECT_EQ(actions(acts), held.actionsWhileHeld) << "while held"; });
    // The action of the last release may come only from the event loop, hence the wait. The events
    // processed after it would bring out a second action.
    EXPECT_TRUE(QTest::qWaitFor([&] { return actions(acts) == 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(actions(acts), 1);
    // Removes the expected button, so whatever is left must be 0. For a gender box there is no
    // entry and nothing is removed.
    clicks.erase(acts);
    for (const auto &[button, count] : clicks)
        EXPECT_EQ(count, 0) << "also pressed " << button.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldUnderLoad,
    ::testing::Values(HeldKey{"F5", Qt::Key_F5, u"", u"txtLösung", u"cmdNeu", 0},
                      HeldKey{"F1", Qt::Key_F1, u"", u"txtLösung", u"chkMaskulinum", 0},
                      HeldKey{"Esc", Qt::Key_Escape, u"\x1b", u"txtLösung", u"cmdEnd", 0},
                      HeldKey{"Return", Qt::Key_Return, u"\r", u"txtLösung", u"cmdCheck", 1},
                      HeldKey{"SpaceOnAButton", Qt::Key_Space, u" ", u"cmdKorr", u"cmdKorr", 0}),
    [](const ::testing::TestParamInfo<HeldKey> &info) { return std::string(info.param.name); });

TEST_F(WindowKeys, AHeldLetterStillRepeatsInTheAnswerBox)
{
    window.txtLösung->setFocus();
    // The first press and the presses of the three pairs type one letter each, which makes four.
    holdUnderLoad(window.txtLösung, Qt::Key_A, u"a"_s, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.txtLösung->text(), u"aaaa"_s);
}

TEST_F(WindowKeys, AHeldAltTNeverTypesIntoTheAnswerBox)
{
    for (const bool tippEnabled : {false, true}) {
        SCOPED_TRACE(tippEnabled ? "Tipp enabled" : "Tipp disabled");
        clicks.clear();
        window.cmdHelp->setEnabled(tippEnabled);
        window.txtLösung->setFocus();
        // Six presses arrive, the first and five from the pairs. They must give one click at most,
        // and none may type its t, even with "Tipp" disabled.
        holdUnderLoad(window.txtLösung, Qt::Key_T, u"t"_s, 5, {}, Qt::AltModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(window.txtLösung->text(), QString());
        EXPECT_EQ(clicks[u"cmdHelp"_s], tippEnabled ? 1 : 0);
    }
}

TEST_F(WindowKeys, TwoQuickStrokesWithTheirOwnTimestampsActTwice)
{
    // Both strokes are queued before the window gets to them, as on a busy machine.
    window.txtLösung->setFocus();
    // Two toggles end where they began, so the final state alone could not tell two strokes from
    // none.
    QSignalSpy toggles(window.chkFemininum, &QCheckBox::stateChanged);
    ulong time = 5000;
    for (int stroke = 1; stroke <= 2; ++stroke) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_F2, Qt::NoModifier, QString());
            // The events are stamped 5040, 5080, 5120 and 5160. The second press does not share
            // the time of the first release, so the two are not a repeat pair.
            event.setTimestamp(time += 40);
            QApplication::sendEvent(window.txtLösung, &event);
        }
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return toggles.size() >= 2; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(toggles.size(), 2);
    EXPECT_EQ(genderBoxState(window.chkFemininum), GenderBoxState::Clear);
}

TEST_F(WindowKeys, AFocusedButtonIsPressedBySpaceAndEnter)
{
    window.cmdNeu->setFocus();
    press(window.cmdNeu, Qt::Key_Space);
    press(window.cmdNeu, Qt::Key_Return);
    // One click from Space and one from Enter.
    EXPECT_EQ(clicks[u"cmdNeu"_s], 2);
}

} // namespace
