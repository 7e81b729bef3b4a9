// SPDX-License-Identifier: GPL-3.0-or-later
// The window as laid out: controls, captions, geometry, fonts, colours and the start state.
#include "ui/control_caption.h"
#include "ui/control_marks.h"
#include "ui/frm_haupt.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// One control as the table expects it. The rectangle is relative to the parent: lblAufgabe at 8,
// 16 inside Frame1 at 8, 56 appears at 16, 72 in the window.
struct Placement {
    const char16_t *name;
    const char16_t *parent;
    const char16_t *caption;
    QRect pixels; // the twips of the layout divided by 15, rounded
};

// Neighbouring buttons share one pixel column: cmdLoad starts at 8 and is 73 wide, so it covers 8
// to 80, and cmdNeu starts at 80.
const Placement placements[] = {
    {u"cmdLoad", u"frmHaupt", u"&Laden...", {8, 8, 73, 25}},
    {u"cmdNeu", u"frmHaupt", u"Neue Frage", {80, 8, 73, 25}},
    {u"cmdCheck", u"frmHaupt", u"Prüfen", {152, 8, 73, 25}},
    {u"cmdKorr", u"frmHaupt", u"Korrektur", {224, 8, 73, 25}},
    {u"cmdHelp", u"frmHaupt", u"&Tipp", {296, 8, 73, 25}},
    {u"cmdEnd", u"frmHaupt", u"Ende", {368, 8, 73, 25}},
    {u"Label3", u"frmHaupt", u"(Alt + L)", {8, 35, 73, 17}},
    {u"Label4", u"frmHaupt", u"(F5)", {80, 35, 73, 17}},
    {u"Label5", u"frmHaupt", u"(F6)", {152, 35, 73, 17}},
    {u"Label6", u"frmHaupt", u"(F7)", {224, 35, 73, 17}},
    {u"Label7", u"frmHaupt", u"(Alt + T)", {296, 35, 73, 17}},
    {u"Label8", u"frmHaupt", u"(Esc)", {368, 35, 73, 17}},
    {u"Frame1", u"frmHaupt", u"Aufgabe:", {8, 56, 337, 41}},
    {u"lblAufgabe", u"Frame1", u"", {8, 16, 321, 25}},
    {u"Frame2", u"frmHaupt", u"Punkte:", {352, 56, 89, 113}},
    {u"Label1", u"Frame2", u"Punkte:", {8, 24, 49, 17}},
    {u"lblPunkte", u"Frame2", u"0", {16, 40, 72, 17}}, // widened to the frame's border
    {u"Label2", u"Frame2", u"von möglichen:", {8, 72, 73, 17}},
    {u"lblMaxPunkte", u"Frame2", u"0", {16, 88, 72, 17}}, // widened to the frame's border
    {u"Frame3", u"frmHaupt", u"Lösung:", {8, 104, 256, 65}},
    {u"txtLösung", u"Frame3", u"", {8, 16, 241, 27}},
    {u"chkMaskulinum", u"Frame3", u"m (F1)", {8, 45, 57, 17}},
    {u"chkFemininum", u"Frame3", u"f (F2)", {96, 45, 57, 17}},
    {u"chkNeutrum", u"Frame3", u"n (F3)", {192, 45, 57, 17}},
    {u"Frame4", u"frmHaupt", u"", {272, 104, 73, 65}},
    {u"lblRF", u"Frame4", u"", {8, 16, 57, 41}},
};

TEST(FrmHauptLayout, EveryControlSitsWhereTheLayoutPutsIt)
{
    frmHaupt window;
    for (const Placement &p : placements) {
        const QString name = QString::fromUtf16(p.name);
        SCOPED_TRACE(name.toStdString());
        // Looked up by object name, so renaming a control breaks its row here even if it stays in
        // place.
        auto *control = window.findChild<QWidget *>(name);
        ASSERT_NE(control, nullptr);
        // Checked along with the geometry, because the same rectangle under another parent would
        // be another place in the window.
        EXPECT_EQ(control->parentWidget()->objectName(), QString::fromUtf16(p.parent));
        EXPECT_EQ(control->geometry(), p.pixels);
        EXPECT_EQ(captionOf(control), QString::fromUtf16(p.caption));
    }
}

TEST(FrmHauptLayout, ScoreLabelsShowFiveDigitsWholeInsideTheirFrame)
{
    frmHaupt window;
    for (QLabel *score : {window.lblPunkte, window.lblMaxPunkte}) {
        SCOPED_TRACE(score->objectName().toStdString());
        // The longest score for either sign; the minus takes the place of one digit.
        for (const QString &number : {u"99999"_s, u"-9999"_s}) {
            score->setText(number);
            // Measured in the label's own font, so a larger font or a narrower label fails here
            // before digits are cut off.
            EXPECT_LE(score->fontMetrics().horizontalAdvance(number), score->contentsRect().width())
                << number.toStdString();
        }
        // The last pixel column of the frame is its border. The label starts at 16 and is 72 wide,
        // so its right edge is 87; the frame is 89 wide, so its border is at 88.
        EXPECT_LT(score->geometry().right(), window.Frame2->width() - 1) << "covers the border";
    }
}

TEST(FrmHauptLayout, TheWindowHasAFixedClientAreaAndNoMaximize)
{
    frmHaupt window;
    EXPECT_EQ(window.objectName(), u"frmHaupt"_s);
    EXPECT_EQ(window.windowTitle(), u"Vindo - Beugungstraining"_s);
    EXPECT_EQ(window.size(), QSize(448, 176));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(448, 176));
    EXPECT_EQ(window.maximumSize(), QSize(448, 176));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST(FrmHauptLayout, StartStateMatchesThePhaseStart)
{
    frmHaupt window;
    // Only loading, a new question and leaving are possible at first; checking, correcting and the
    // hint need a question.
    EXPECT_TRUE(window.cmdLoad->isEnabled());
    EXPECT_TRUE(window.cmdNeu->isEnabled());
    EXPECT_FALSE(window.cmdCheck->isEnabled());
    EXPECT_FALSE(window.cmdKorr->isEnabled());
    EXPECT_FALSE(window.cmdHelp->isEnabled());
    EXPECT_TRUE(window.cmdEnd->isEnabled());
    for (QCheckBox *box : {window.chkMaskulinum, window.chkFemininum, window.chkNeutrum}) {
        EXPECT_EQ(genderBoxState(box), GenderBoxState::Clear);
        EXPECT_EQ(textColour(box), markBlack);
    }
    EXPECT_EQ(textColour(window.txtLösung), markBlack);
    EXPECT_EQ(window.lblRF->palette().color(QPalette::WindowText), markRed);
    // A property that was never set also reads as an empty string, so this holds with or without
    // an initial value.
    EXPECT_TRUE(window.cmdHelp->property("tag").toString().isEmpty());
}

// WCAG 2.1's contrast ratio of two colours, from their relative luminance.
double contrast(const QColor &a, const QColor &b)
{
    // Each channel is first turned from its sRGB value into linear light, then weighted; the
    // weights add up to 1, so white gives 1 and black 0.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. Black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(FrmHauptLayout, TheMarksRedReadsOnTheAnswerBoxAndOnTheWindow)
{
    // Text of this size needs 4.5:1 (EN 301 549, WCAG 2.1 1.4.3); it stays a red.
    frmHaupt window;
    // Polishing lets the style settle the palettes before their colours are read.
    window.ensurePolished();
    const QColor answerBox = window.txtLösung->palette().color(QPalette::Base);
    const QColor windowGrey = window.chkMaskulinum->palette().color(QPalette::Window);
    EXPECT_GE(contrast(markRed, answerBox), 4.5) << answerBox.name().toStdString();
    EXPECT_GE(contrast(markRed, windowGrey), 4.5) << windowGrey.name().toStdString();
    // On pure white this red reaches about 6.5:1, while full red, 255, would reach only about 4:1
    // and miss the limit.
    EXPECT_EQ(markRed, QColor(0xC0, 0, 0));
    EXPECT_EQ(markBlack, QColor(0, 0, 0));
}

TEST(FrmHauptLayout, FontsAndAlignment)
{
    frmHaupt window;
    window.ensurePolished(); // as it is once shown
    const QFont answer = window.txtLösung->font();
    EXPECT_EQ(answer.family(), u"Arial"_s);
    EXPECT_EQ(answer.pointSizeF(), 12);
    EXPECT_TRUE(answer.italic());
    EXPECT_EQ(answer.weight(), QFont::Normal);
    EXPECT_EQ(window.lblAufgabe->font().family(), u"Arial"_s);
    EXPECT_FALSE(window.lblAufgabe->font().italic());
    for (QLabel *score : {window.lblPunkte, window.lblMaxPunkte}) {
        EXPECT_EQ(score->font().pointSizeF(), 12);
        EXPECT_EQ(score->font().weight(), QFont::Bold);
    }
    EXPECT_EQ(window.lblRF->font().family(), u"Lucida Handwriting"_s);
    // Half a point is part of the size, so it is read with pointSizeF; pointSize would give a
    // whole number.
    EXPECT_EQ(window.lblRF->font().pointSizeF(), 19.5);
    EXPECT_EQ(window.lblRF->alignment(), Qt::AlignCenter);
    // Only the horizontal flag is tested, so the vertical alignment of the legends may change
    // without failing.
    for (QLabel *legend : {window.Label3, window.Label4, window.Label8})
        EXPECT_TRUE(legend->alignment() & Qt::AlignHCenter);
    // 1 << 30 is 1073741824, far above the 32767 characters that QLineEdit allows by default, so
    // the limit must have been raised.
    EXPECT_GE(window.txtLösung->maxLength(), 1 << 30);
}

TEST(FrmHauptLayout, TabOrderFollowsTheTabIndex)
{
    frmHaupt window;
    // Tab skips disabled controls, and these three are disabled at the start; without this they
    // would be absent from the order.
    window.cmdCheck->setEnabled(true);
    window.cmdKorr->setEnabled(true);
    window.cmdHelp->setEnabled(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.cmdLoad->setFocus();
    // Starts with "Laden" itself, so nine Tabs make ten names.
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 9; ++i) {
        // The target is asked for anew each time, since the previous Tab has moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{u"cmdLoad"_s, u"cmdNeu"_s, u"cmdCheck"_s, u"cmdKorr"_s,
                                  u"cmdHelp"_s, u"cmdEnd"_s, u"txtLösung"_s, u"chkMaskulinum"_s,
                                  u"chkFemininum"_s, u"chkNeutrum"_s}));
}

TEST(FrmHauptLayout, FramesAndLabelsNeverTakeTheFocus)
{
    // A click or a Tab on one of these must not take the focus from the control the user is
    // working in.
    frmHaupt window;
    for (QWidget *w : std::initializer_list<QWidget *>{window.Frame1, window.Frame2, window.Frame3,
                                                       window.Frame4, window.lblAufgabe,
                                                       window.lblRF, window.Label1})
        EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << w->objectName().toStdString();
}

TEST(FrmHauptLayout, OnlyTheFramesAreStyledBySheetNotTheDialogsOverTheWindow)
{
    // The file dialog and the message boxes have the window as parent: a sheet on the window
    // would style every widget of theirs as well, and cost the start-up its polish.
    frmHaupt window;
    // Declared after the window and so destroyed before it. The other way round, the window would
    // delete its child, which lives on the stack.
    QFileDialog dialog(&window);
    // A native dialog would not be drawn by Qt's widgets, and the test would say nothing about
    // their style.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.ensurePolished();
    window.ensurePolished();
    for (QGroupBox *frame : {window.Frame1, window.Frame2, window.Frame3, window.Frame4}) {
        frame->ensurePolished();
        EXPECT_TRUE(frame->testAttribute(Qt::WA_StyleSheet)) << frame->objectName().toStdString();
    }
    // Qt sets this attribute on a widget that a style sheet applies to. The dialog would have it
    // if it inherited a sheet from the window.
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_StyleSheet));
    EXPECT_FALSE(window.testAttribute(Qt::WA_StyleSheet));
}

} // namespace
