// The window's keys: released keys press enabled buttons and toggle the gender boxes, whichever
// control has the focus; Enter and Esc in the answer box.
#include "ui/frm_haupt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

class WindowKeys : public ::testing::Test {
protected:
    frmHaupt window;
    std::map<QString, int> clicks;

    void SetUp() override
    {
        for (QPushButton *button : window.findChildren<QPushButton *>())
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, button] { ++clicks[button->objectName()]; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void enableQuestionButtons(bool on)
    {
        window.cmdNeu->setEnabled(on);
        window.cmdCheck->setEnabled(on);
        window.cmdKorr->setEnabled(on);
        window.cmdHelp->setEnabled(on);
    }

    static void press(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(target, key, modifiers);
    }
};

TEST_F(WindowKeys, FunctionKeysPressTheirEnabledButtonsFromAnyControl)
{
    enableQuestionButtons(true);
    for (QWidget *focus :
         std::initializer_list<QWidget *>{window.txtLösung, window.chkNeutrum, window.cmdLoad}) {
        focus->setFocus();
        press(focus, Qt::Key_F5);
        press(focus, Qt::Key_F6, Qt::ShiftModifier);
        press(focus, Qt::Key_F7, Qt::ControlModifier);
    }
    EXPECT_EQ(clicks[u"cmdNeu"_s], 3);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 3);
    EXPECT_EQ(clicks[u"cmdKorr"_s], 3);
    EXPECT_EQ(clicks[u"cmdLoad"_s], 0);
}

TEST_F(WindowKeys, DisabledButtonsIgnoreTheirKeys)
{
    enableQuestionButtons(false);
    window.txtLösung->setFocus();
    for (Qt::Key key : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
        press(window.txtLösung, key);
    press(window.txtLösung, Qt::Key_T, Qt::AltModifier);
    QTest::qWait(200); // a mnemonic clicks after a short animation
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(window.txtLösung->text().isEmpty()) << "Alt+T typed into the answer box";
}

TEST_F(WindowKeys, F1ToF3ToggleTheGenderBoxesWithAnyModifier)
{
    window.txtLösung->setFocus();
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
    window.chkMaskulinum->setTristate(true);
    setGenderBoxState(window.chkMaskulinum, GenderBoxState::Greyed);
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
    QTest::keyRelease(window.cmdNeu, Qt::Key_F1);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 0);
    EXPECT_EQ(genderBoxState(window.chkMaskulinum), GenderBoxState::Clear);
}

TEST_F(WindowKeys, EnterInTheAnswerBoxPressesPruefenAndNeverReachesTheBox)
{
    int returnsSeen = 0;
    QObject::connect(window.txtLösung, &QLineEdit::returnPressed, [&] { ++returnsSeen; });
    window.cmdCheck->setEnabled(true);
    window.txtLösung->setFocus();
    QTest::keyClicks(window.txtLösung, u"rosa"_s);
    press(window.txtLösung, Qt::Key_Return);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 1);
    EXPECT_EQ(returnsSeen, 0);
    EXPECT_EQ(window.txtLösung->text(), u"rosa"_s);

    window.cmdCheck->setEnabled(false);
    press(window.txtLösung, Qt::Key_Return);
    EXPECT_EQ(clicks[u"cmdCheck"_s], 1);
    EXPECT_EQ(returnsSeen, 1) << "with Prüfen disabled, Enter goes on to the box";
}

TEST_F(WindowKeys, EscInTheAnswerBoxIsDiscardedAndClosesOnRelease)
{
    window.txtLösung->setFocus();
    QTest::keyClicks(window.txtLösung, u"ab"_s);
    QTest::keyPress(window.txtLösung, Qt::Key_Escape);
    EXPECT_EQ(window.txtLösung->text(), u"ab"_s);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 0);
    QTest::keyRelease(window.txtLösung, Qt::Key_Escape);
    EXPECT_EQ(clicks[u"cmdEnd"_s], 1);
}

TEST_F(WindowKeys, AccessKeysClickLadenAndTipp)
{
    window.cmdHelp->setEnabled(true);
    window.txtLösung->setFocus();
    press(window.txtLösung, Qt::Key_L, Qt::AltModifier);
    press(window.txtLösung, Qt::Key_T, Qt::AltModifier);
    // A mnemonic clicks its button after a short press animation.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks[u"cmdLoad"_s] == 1; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicks[u"cmdHelp"_s] == 1; }, 2000));
}

TEST_F(WindowKeys, AFocusedButtonIsPressedBySpaceAndEnter)
{
    window.cmdNeu->setFocus();
    press(window.cmdNeu, Qt::Key_Space);
    press(window.cmdNeu, Qt::Key_Return);
    EXPECT_EQ(clicks[u"cmdNeu"_s], 2);
}

} // namespace
