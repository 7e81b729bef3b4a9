// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/gender_box_state.h"

namespace beugung {

// The answer the check expects for case `caseIndex` (1..10) of `word` in a set with `endings`:
// the nominative for case 1 and for the Akkusativ Singular (case 4) of a neuter, otherwise the
// stem followed by the case's ending.
QString expectedForm(const std::array<QString, 10> &endings, WordView word, int caseIndex);
inline QString expectedForm(const std::array<QString, 10> &endings, const WordEntry &word,
                            int caseIndex)
{
    return expectedForm(endings, word.view(), caseIndex);
}

// Whether the three gender boxes' states are the ticks of `gender`.
bool genderTicksRight(GenderCode gender, GenderBoxState masculine, GenderBoxState feminine,
                      GenderBoxState neuter);

struct GenderTicks {
    GenderBoxState masculine;
    GenderBoxState feminine;
    GenderBoxState neuter;
};

// The one combination of ticks that is right for `gender`.
GenderTicks rightTicks(GenderCode gender);

// The ticked boxes as a gender token: "m", "f", "n", "m/f", "m/n", "f/n", "m/f/n", or empty.
QString tickedGenders(bool masculine, bool feminine, bool neuter);

} // namespace beugung
