// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_sets.h"
#include "placement.h"

#include "data/exercise_types.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace beugung {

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

    // The sets that got words, in the course's order, each with its nouns in list order.
    struct FilledSet {
        CourseSet set;
        std::vector<const PlacedNoun *> nouns;
    };
    std::vector<FilledSet> filledSets() const;
};

// The text of a list as saved: UTF-16 (with or without its byte-order mark) or UTF-32 with its
// mark, otherwise UTF-8 or code page 1252 as the trainer tells its own files apart.
QString vocabularyText(QByteArrayView bytes);

// `fileName` names the list in the messages.
CoursePlan planCourse(const QString &fileName, const QString &text);

// The word as the trainer's word file holds it.
WordEntry wordOf(const PlacedNoun &noun);

// " (Datei X, Zeile N)"
QString fileAndLine(const QString &fileName, int line);

} // namespace beugung
