// SPDX-License-Identifier: GPL-3.0-or-later
// The question label: a question too long for it shows the case asked whole, with the nominative
// shortened in the middle; its text and its accessible name stay whole, and the empty label has
// no name of its own.
#include "ui/frm_haupt.h"
#include "ui/question_label.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

QString accessibleName(QWidget *control)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(control);
    return iface ? iface->text(QAccessible::Name) : u"(no interface)"_s;
}

struct Question {
    const char *name;
    const char16_t *text;
    const char16_t *asked; // what must show whole at its end
};

void PrintTo(const Question &question, std::ostream *out)
{
    *out << question.name;
}

class FittedQuestion : public ::testing::TestWithParam<Question> {
protected:
    frmHaupt window;
};

TEST_P(FittedQuestion, ShowsTheCaseAskedWholeWithinTheLabel)
{
    const QString question = QString::fromUtf16(GetParam().text);
    const QString asked = QString::fromUtf16(GetParam().asked);
    QLabel *label = window.lblAufgabe;
    const QFontMetrics metrics = label->fontMetrics();
    const int width = label->contentsRect().width();
    ASSERT_GT(metrics.horizontalAdvance(question), width) << "the case needs a question too long";

    const QString shown = fittedQuestion(question, metrics, width);
    EXPECT_LE(metrics.horizontalAdvance(shown), width);
    EXPECT_TRUE(shown.endsWith(asked)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
    EXPECT_EQ(shown.front(), question.front()) << "the nominative starts as written";
    const QString nominative = question.chopped(asked.size());
    const QString shownNominative = shown.chopped(asked.size());
    EXPECT_EQ(shownNominative.back(), nominative.back()) << "and ends as written";

    label->setText(question);
    EXPECT_EQ(label->text(), question);
    EXPECT_EQ(accessibleName(label), question);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, FittedQuestion,
    ::testing::Values(
        Question{"LongNominative", u"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm im Akkusativ Singular!",
                 u" im Akkusativ Singular!"},
        Question{"NominativeWithImInside",
                 u"Wort im Wort im Wort mit sehr vielen weiteren Wörtern im Genitiv Plural!",
                 u" im Genitiv Plural!"},
        Question{"NominativeOfOneLongWord",
                 u"Donaudampfschifffahrtsgesellschaftskapitänswitwe im Ablativ Singular!",
                 u" im Ablativ Singular!"}),
    [](const ::testing::TestParamInfo<Question> &info) { return std::string(info.param.name); });

TEST(QuestionLabel, AQuestionThatFitsIsShownAsItIs)
{
    frmHaupt window;
    const QString question = u"rosa im Akkusativ Singular!"_s;
    EXPECT_EQ(fittedQuestion(question, window.lblAufgabe->fontMetrics(),
                             window.lblAufgabe->contentsRect().width()),
              question);
}

TEST(QuestionLabel, DrawsTheFittedQuestion)
{
    // The label looks exactly like a plain label that holds the shortened text.
    frmHaupt window;
    const QString question = u"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm im Nominativ Plural!"_s;
    QuestionLabel *label = static_cast<QuestionLabel *>(window.lblAufgabe);
    label->setText(question);
    QLabel plain(window.Frame1); // on the same frame, so it has the same background
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    plain.setGeometry(label->geometry());
    plain.setText(fittedQuestion(question, label->fontMetrics(), label->contentsRect().width()));
    EXPECT_EQ(label->grab().toImage(), plain.grab().toImage());
    label->setText(u"rosa im Dativ Singular!"_s);
    plain.setText(label->text());
    EXPECT_EQ(label->grab().toImage(), plain.grab().toImage()) << "a short question";
}

struct Hostile {
    const char *name;
    QString nominative;
};

void PrintTo(const Hostile &hostile, std::ostream *out)
{
    *out << hostile.name;
}

class HostileQuestion : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileQuestion, IsDrawnAsPlainTextAndKeptWhole)
{
    // A nominative is data from a course file: markup in it is drawn as written, never parsed
    // (an image from /dev/zero would never finish loading).
    frmHaupt window;
    const QString asked = u" im Dativ Singular!"_s;
    const QString question = GetParam().nominative + asked;
    QuestionLabel *label = static_cast<QuestionLabel *>(window.lblAufgabe);
    label->setText(question);
    EXPECT_EQ(label->text(), question);
    EXPECT_EQ(accessibleName(label), question);

    const QString shown =
        fittedQuestion(question, label->fontMetrics(), label->contentsRect().width());
    EXPECT_TRUE(shown.endsWith(asked)) << shown.toStdString();
    QLabel plain(window.Frame1);
    plain.setTextFormat(Qt::PlainText);
    plain.setFont(label->font());
    plain.setGeometry(label->geometry());
    plain.setText(shown);
    EXPECT_EQ(label->grab().toImage(), plain.grab().toImage());
}

INSTANTIATE_TEST_SUITE_P(
    Nominatives, HostileQuestion,
    ::testing::Values(Hostile{"ShortMarkup", u"<b>rosa</b>"_s},
                      Hostile{"ImageThatNeverLoads", u"<img src=\"/dev/zero\">"_s.repeated(4)},
                      Hostile{"ControlCharacters", u"ro\x01\x1b\tsa\x7f"_s},
                      Hostile{"ThousandCharacters", u"<i>"_s + QString(997, u'w')}),
    [](const ::testing::TestParamInfo<Hostile> &info) { return std::string(info.param.name); });

TEST(QuestionLabel, EmptyItHasNoNameOfItsOwn)
{
    // Qt would name it after its frame: the reader would say "Aufgabe:" twice.
    frmHaupt window;
    EXPECT_EQ(accessibleName(window.lblAufgabe), QString());
    EXPECT_EQ(accessibleName(window.Frame1), u"Aufgabe:"_s);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window.lblAufgabe);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::StaticText);
}

} // namespace
