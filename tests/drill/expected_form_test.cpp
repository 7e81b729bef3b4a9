// The expected form and the gender ticks the check accepts.
#include "drill/expected_form.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks expectedForm with ten made-up endings, E1 to E10, each naming its own case, so that a
// wrong index shows in the resulting text. The words come from word(), whose nominative shares no
// text with its stem, which tells the two sources of a form apart. A second test gives
// genderTicksRight a gender and three box values and expects a plain yes or no.
const std::array<QString, 10> endings = {u"E1"_s, u"E2"_s, u"E3"_s, u"E4"_s, u"E5"_s,
                                         u"E6"_s, u"E7"_s, u"E8"_s, u"E9"_s, u"E10"_s};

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
    // Case 4 is skipped because a neuter repeats its nominative there. Cases count from 1 but the
    // array from 0, so case 10 must take endings[9] and give "stemE10".
    for (int k = 2; k <= 10; ++k) {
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
        int m, f, n;
        bool right;
    };
    using G = GenderCode;
    // A box value of 2 must not pass for a tick: Neuter with 0, 0, 2 is refused, so testing the
    // boxes for non-zero would be wrong.
    for (const Case &c : {Case{G::Masculine, 1, 0, 0, true}, Case{G::Masculine, 1, 1, 0, false},
                          Case{G::Feminine, 0, 1, 0, true}, Case{G::Feminine, 0, 0, 0, false},
                          Case{G::Common, 1, 1, 0, true}, Case{G::Common, 1, 0, 0, false},
                          Case{G::Common, 0, 1, 0, false}, Case{G::Neuter, 0, 0, 1, true},
                          Case{G::Neuter, 0, 0, 2, false}, Case{G::Masculine, 2, 0, 0, false}})
        EXPECT_EQ(genderTicksRight(c.gender, c.m, c.f, c.n), c.right)
            << int(c.gender) << ' ' << c.m << c.f << c.n;
}

} // namespace
