// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/case_table.h"
#include "data/exercise_types.h"

#include <optional>

namespace beugung {

// What the open question asks about, copied when it is drawn, so that a Load in the middle of a
// question neither changes how it is judged nor makes the commands read outside the new lists.
struct AskedWord {
    QString course; // the index file of the set
    QString setName;
    std::array<QString, 10> endings;
    WordEntry word;
};

// The trainer's one state record. The score lives in the labels lblPunkte and lblMaxPunkte, the
// hint flag in the tag of cmdHelp and the phase in the buttons' enabled flags; none has a copy
// here.
struct TrainerState {
    DeclensionSets sets;
    CaseTable caseTable;
    quint8 currentSet = 0;
    quint8 currentWord = 0;
    quint8 currentCase = 0;
    QString expectedAnswer;
    std::optional<AskedWord> asked;

    quint8 setCount() const { return static_cast<quint8>(sets.size()); }
};

} // namespace beugung
