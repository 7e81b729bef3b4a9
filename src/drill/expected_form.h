#pragma once

#include "data/exercise_types.h"

// The answer the check expects for case `caseIndex` (1..10) of `word` in a set with `endings`:
// the nominative for case 1 and for the Akkusativ Singular (case 4) of a neuter, otherwise the
// stem followed by the case's ending.
QString expectedForm(const std::array<QString, 10> &endings, WordView word, int caseIndex);

// Whether the three gender boxes' states (0 clear, 1 ticked, 2 greyed) are the ticks of `gender`.
bool genderTicksRight(GenderCode gender, int masculine, int feminine, int neuter);

struct GenderTicks {
    int masculine;
    int feminine;
    int neuter;
};

// The one combination of ticks that is right for `gender`.
GenderTicks rightTicks(GenderCode gender);
