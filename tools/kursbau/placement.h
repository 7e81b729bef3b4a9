// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_sets.h"
#include "vocabulary_line.h"

#include <QString>
#include <variant>

namespace beugung {

// Where the school rules put a noun: its set, its stem (the genitive without its ending) and the
// rule that decided, in German.
struct Placement {
    CourseSet set;
    QString stem;
    QString rule;
};

// Why a noun fits no set, in German.
struct PlacementProblem {
    QString text;
};

std::variant<Placement, PlacementProblem> placeNoun(const VocabularyEntry &entry);

} // namespace beugung
