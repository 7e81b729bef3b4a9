// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/expected_form.h"

#include <QString>

namespace beugung {

// What "Prüfen" makes of one answer: the points, the mark, the red controls and the result a
// screen reader speaks. The command itself only reads the controls and writes this onto them.
struct CheckOutcome {
    qint16 points = 0;           // -1..3: 2 for the form, 1 for the genders, 1 off for the hint
    QString mark;                // lblRF: "r" when form and genders are right, hint or not
    bool answerBoxRed = false;   // the form is wrong
    bool genderBoxesRed = false; // the genders are wrong, all three boxes turn red
    QString spoken;              // "richtig, 3 Punkte", "falsch: die Form (eingegeben: rosa), …"

    // Full points: "Neue Frage" follows; any other outcome waits for "Korrektur".
    bool solved() const { return points == 3; }
};

// Judges `typedForm` and the three boxes against `expected` and the ticks of `gender`. The form
// must match exactly (case, spaces, every character); a greyed box matches neither tick.
CheckOutcome judgeAnswer(const QString &expected, GenderCode gender, const QString &typedForm,
                         const GenderTicks &boxes, bool hintUsed);

} // namespace beugung
