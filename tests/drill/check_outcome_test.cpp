// SPDX-License-Identifier: GPL-3.0-or-later
// What "Prüfen" makes of an answer, without a window: every outcome of the check.
#include "drill/check_outcome.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

constexpr GenderBoxState o = GenderBoxState::Clear, x = GenderBoxState::Ticked,
                         g = GenderBoxState::Greyed;

struct Answer {
    const char *name;
    const char16_t *expected;
    GenderCode gender;
    const char16_t *typed;
    GenderTicks boxes;
    bool hintUsed;
    // what the check makes of it
    int points;
    const char16_t *mark;
    bool answerRed, gendersRed;
    const char16_t *spoken;
};

constexpr GenderTicks boxes(GenderBoxState m, GenderBoxState f, GenderBoxState n)
{
    return {m, f, n};
}

void PrintTo(const Answer &a, std::ostream *os)
{
    *os << a.name;
}

class JudgeAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(JudgeAnswer, PointsMarkRedControlsAndSpokenResult)
{
    const Answer &a = GetParam();
    const CheckOutcome outcome = judgeAnswer(QString::fromUtf16(a.expected), a.gender,
                                             QString::fromUtf16(a.typed), a.boxes, a.hintUsed);
    EXPECT_EQ(outcome.points, a.points);
    EXPECT_EQ(outcome.mark, QString::fromUtf16(a.mark));
    EXPECT_EQ(outcome.answerBoxRed, a.answerRed);
    EXPECT_EQ(outcome.genderBoxesRed, a.gendersRed);
    EXPECT_EQ(outcome.solved(), a.points == 3);
    EXPECT_EQ(outcome.spoken, QString::fromUtf16(a.spoken));
}

constexpr GenderCode f = GenderCode::Feminine;

INSTANTIATE_TEST_SUITE_P(
    AllOutcomes, JudgeAnswer,
    ::testing::Values(
        // The eight outcomes: form right or not, genders right or not, with "Tipp" or without.
        Answer{"AllRight", u"rosae", f, u"rosae", boxes(o, x, o), false, 3, u"r", false, false,
               u"richtig, 3 Punkte"},
        Answer{"AllRightWithHint", u"rosae", f, u"rosae", boxes(o, x, o), true, 2, u"r", false,
               false, u"richtig, mit Tipp 2 Punkte"},
        Answer{"GendersWrong", u"rosae", f, u"rosae", boxes(x, x, o), false, 2, u"f", false, true,
               u"falsch: das Geschlecht (angekreuzt: m/f), 2 Punkte"},
        Answer{"GendersWrongWithHint", u"rosae", f, u"rosae", boxes(x, x, o), true, 1, u"f", false,
               true, u"falsch: das Geschlecht (angekreuzt: m/f), mit Tipp 1 Punkt"},
        Answer{"FormWrong", u"rosae", f, u"Rosae", boxes(o, x, o), false, 1, u"f", true, false,
               u"falsch: die Form (eingegeben: Rosae), 1 Punkt"},
        Answer{"FormWrongWithHint", u"rosae", f, u"Rosae", boxes(o, x, o), true, 0, u"f", true,
               false, u"falsch: die Form (eingegeben: Rosae), mit Tipp 0 Punkte"},
        Answer{"BothWrong", u"rosae", f, u"Rosae", boxes(x, x, o), false, 0, u"f", true, true,
               u"falsch: die Form (eingegeben: Rosae) und das Geschlecht (angekreuzt: m/f), "
               u"0 Punkte"},
        Answer{"BothWrongWithHint", u"rosae", f, u"Rosae", boxes(x, x, o), true, -1, u"f", true,
               true,
               u"falsch: die Form (eingegeben: Rosae) und das Geschlecht (angekreuzt: m/f), "
               u"mit Tipp -1 Punkt"},
        // Nothing given: the result says so instead of naming an empty form or no letters.
        Answer{"NothingGiven", u"rosae", f, u"", boxes(o, o, o), false, 0, u"f", true, true,
               u"falsch: die Form (nichts eingegeben) und das Geschlecht (nichts angekreuzt), "
               u"0 Punkte"},
        // The form is compared exactly: a space or a changed letter is wrong.
        Answer{"TrailingSpace", u"rosae", f, u"rosae ", boxes(o, x, o), false, 1, u"f", true, false,
               u"falsch: die Form (eingegeben: rosae ), 1 Punkt"},
        Answer{"InnerSpace", u"rosae", f, u"rosa e", boxes(o, x, o), false, 1, u"f", true, false,
               u"falsch: die Form (eingegeben: rosa e), 1 Punkt"},
        // A greyed box matches neither tick, and is not spoken as ticked.
        Answer{"GreyedInPlaceOfTicked", u"rosae", f, u"rosae", boxes(o, g, o), false, 2, u"f",
               false, true, u"falsch: das Geschlecht (nichts angekreuzt), 2 Punkte"},
        Answer{"GreyedInPlaceOfClear", u"rosae", f, u"rosae", boxes(g, x, o), false, 2, u"f", false,
               true, u"falsch: das Geschlecht (angekreuzt: f), 2 Punkte"},
        Answer{"AllTicked", u"rosae", f, u"rosae", boxes(x, x, x), false, 2, u"f", false, true,
               u"falsch: das Geschlecht (angekreuzt: m/f/n), 2 Punkte"},
        // m/f wants both boxes; one of them is wrong. Each gender's own row is right.
        Answer{"CommonNeedsBoth", u"incolae", GenderCode::Common, u"incolae", boxes(x, x, o), false,
               3, u"r", false, false, u"richtig, 3 Punkte"},
        Answer{"CommonWithOneOnly", u"incolae", GenderCode::Common, u"incolae", boxes(x, o, o),
               false, 2, u"f", false, true, u"falsch: das Geschlecht (angekreuzt: m), 2 Punkte"},
        Answer{"Masculine", u"nautae", GenderCode::Masculine, u"nautae", boxes(x, o, o), false, 3,
               u"r", false, false, u"richtig, 3 Punkte"},
        Answer{"Neuter", u"templum", GenderCode::Neuter, u"templum", boxes(o, o, x), false, 3, u"r",
               false, false, u"richtig, 3 Punkte"},
        // The typed text is spoken as it is, placeholders and all.
        Answer{"TypedPlaceholders", u"rosae", f, u"%1 %2", boxes(o, x, o), true, 0, u"f", true,
               false, u"falsch: die Form (eingegeben: %1 %2), mit Tipp 0 Punkte"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
