// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/check_outcome.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Minus one takes the singular too; it arises when form and genders are both wrong after a hint (0
// - 1).
QString pointsText(int points)
{
    return QString::number(points) + (points == 1 || points == -1 ? u" Punkt"_s : u" Punkte"_s);
}

// A wrong part names what was given, as the screen reader never spoke the gender keys.
QString spokenResult(const QString &typedForm, const GenderTicks &boxes, bool formRight,
                     bool genderRight, bool hintUsed, int points)
{
    // Right and wrong results both end in this text, for example "mit Tipp 1 Punkt".
    const QString score = (hintUsed ? u"mit Tipp "_s : QString()) + pointsText(points);
    if (formRight && genderRight)
        return u"richtig, "_s + score;
    QStringList wrong;
    if (!formRight)
        wrong << (typedForm.isEmpty() ? u"die Form (nichts eingegeben)"_s
                                      : u"die Form (eingegeben: %1)"_s.arg(typedForm));
    if (!genderRight) {
        // Only Ticked counts here, so a greyed box makes the genders wrong but is not named among
        // those given.
        const QString ticked = tickedGenders(boxes.masculine == GenderBoxState::Ticked,
                                             boxes.feminine == GenderBoxState::Ticked,
                                             boxes.neuter == GenderBoxState::Ticked);
        wrong << (ticked.isEmpty() ? u"das Geschlecht (nichts angekreuzt)"_s
                                   : u"das Geschlecht (angekreuzt: %1)"_s.arg(ticked));
    }
    // One arg() call fills both places in a single pass; with chained calls, a "%2" inside the
    // typed form would be replaced by the score.
    return u"falsch: %1, %2"_s.arg(wrong.join(u" und "_s), score);
}

} // namespace

CheckOutcome judgeAnswer(const QString &expected, GenderCode gender, const QString &typedForm,
                         const GenderTicks &boxes, bool hintUsed)
{
    const bool genderRight =
        genderTicksRight(gender, boxes.masculine, boxes.feminine, boxes.neuter);
    const bool formRight = typedForm == expected;

    CheckOutcome outcome;
    outcome.points = static_cast<qint16>((formRight ? 2 : 0) + (genderRight ? 1 : 0));
    // The mark is set before the hint's cost: a perfect answer after "Tipp" is still right.
    outcome.mark = outcome.points == 3 ? u"r"_s : u"f"_s;
    // A right form with wrong genders drops from 2 points to 1 and keeps "f"; a perfect answer
    // ends at 2 with "r", so solved() is false for it.
    if (hintUsed)
        outcome.points -= 1;
    outcome.answerBoxRed = !formRight;
    outcome.genderBoxesRed = !genderRight;
    // Comes after the deduction, since the points spoken are the final ones.
    outcome.spoken =
        spokenResult(typedForm, boxes, formRight, genderRight, hintUsed, outcome.points);
    return outcome;
}

} // namespace beugung
