// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_sets.h"
#include "placement.h"

#include "data/exercise_types.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// One noun that got a set, with the line it came from.
struct PlacedNoun {
    int line = 0;
    VocabularyEntry entry;
    Placement placement;
};

// A vocabulary list read and placed: the nouns of each set in list order, and a message for each
// line left out. Messages end in "(Datei X, Zeile N)" like the other tools'.
struct CoursePlan {
    std::vector<PlacedNoun> nouns;
    QStringList placementTexts; // one per noun: the set it went to and the rule that decided
    QStringList warnings;

    std::vector<const PlacedNoun *> nounsOf(CourseSet set) const;
};

// `fileName` names the list in the messages.
CoursePlan planCourse(const QString &fileName, const QString &text);

// The word as the trainer's word file holds it.
WordEntry wordOf(const PlacedNoun &noun);

// " (Datei X, Zeile N)"
QString fileAndLine(const QString &fileName, int line);
