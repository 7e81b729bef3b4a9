// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "collatinus_lexicon.h"
#include "course_plan.h"

#include <QStringList>

namespace beugung {

struct LexiconFindings {
    QStringList warnings; // the lexicon gives another gender or other forms
    QStringList notes;    // nouns the lexicon lacks
};

// Compares the gender and the ten forms the course will ask of every planned noun with the
// lexicon. Where the lexicon itself is known to stray from school grammar (hiems masculine, arx
// with genitive plural arcum, pulvinar declined like corpus) the school form counts as well.
LexiconFindings checkAgainstLexicon(const CoursePlan &plan, const QString &fileName,
                                    const CollatinusLexicon &lexicon);

} // namespace beugung
