// SPDX-License-Identifier: GPL-3.0-or-later
// The expected form and the gender ticks the check accepts.
#include "data/expected_form.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

// Checks expectedForm and genderTicksRight on made-up values, without files or shared state that
// changes. Each ending carries its own one-based number and differs from the nominative and the
// stem, so a result shows which parts it was built from: case 7 must give "stemE7", taken from
// index 6.
const std::array<QString, 10> endings = {u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s, u"E5"_s,
                                         u"E6"_s, u"E7"_s, u"E8"_s, u"E9"_s, u"E10"_s};

// Only the gender varies, so differing results for the same case number come from the gender
// alone.
WordEntry word(GenderCode gender)
{
    return {u"NOM"_s, u"stem"_s, gender};
}

TEST(ExpectedForm, CaseOneIsTheNominativeForEveryGender)
{
    for (GenderCode g :
         {GenderCode::Masculine, GenderCode::Feminine, GenderCode::Common, GenderCode::Neuter})
        EXPECT_EQ(expectedForm(endings, word(g).view(), 1), u"NOM"_s);
}

TEST(ExpectedForm, AccusativeSingularIsTheNominativeOnlyForNeuters)
{
    EXPECT_EQ(expectedForm(endings, word(GenderCode::Masculine).view(), 4), u"stemE4"_s);
    EXPECT_EQ(expectedForm(endings, word(GenderCode::Feminine).view(), 4), u"stemE4"_s);
    EXPECT_EQ(expectedForm(endings, word(GenderCode::Common).view(), 4), u"stemE4"_s);
    EXPECT_EQ(expectedForm(endings, word(GenderCode::Neuter).view(), 4), u"NOM"_s);
}

TEST(ExpectedForm, OtherCasesAreStemAndTheirOwnEnding)
{
    for (int k = 2; k <= 10; ++k) {
        // Case 4 of a neuter is the nominative, "NOM" and not "stemE4", so it would fail the
        // comparison below.
        if (k == 4)
            continue;
        EXPECT_EQ(expectedForm(endings, word(GenderCode::Neuter).view(), k),
                  u"stemE"_s + QString::number(k));
    }
}

TEST(GenderTicks, OnlyTheExactCombinationIsRight)
{
    struct Case {
        GenderCode gender;
        GenderBoxState m, f, n;
        bool right;
    };
    using G = GenderCode;
    // A greyed box is a third state: where a tick is due it does not count as one, as the last two
    // rows show.
    constexpr GenderBoxState o = GenderBoxState::Clear, x = GenderBoxState::Ticked,
                             g = GenderBoxState::Greyed;
    // Common needs the first two boxes ticked together; either one alone is wrong.
    for (const Case &c : {Case{G::Masculine, x, o, o, true}, Case{G::Masculine, x, x, o, false},
                          Case{G::Feminine, o, x, o, true}, Case{G::Feminine, o, o, o, false},
                          Case{G::Common, x, x, o, true}, Case{G::Common, x, o, o, false},
                          Case{G::Common, o, x, o, false}, Case{G::Neuter, o, o, x, true},
                          Case{G::Neuter, o, o, g, false}, Case{G::Masculine, g, o, o, false}})
        EXPECT_EQ(genderTicksRight(c.gender, c.m, c.f, c.n), c.right)
            << int(c.gender) << ' ' << int(c.m) << int(c.f) << int(c.n);
}

} // namespace
