// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/expected_form.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace beugung {

QString expectedForm(const std::array<QString, 10> &endings, WordView word, int caseIndex)
{
    if (caseIndex == 1 || (caseIndex == 4 && word.gender == GenderCode::Neuter))
        return word.nominative.toString();
    // Case k takes endings[k - 1]: stem "serv" with "o" at index 2 gives "servo" for case 3. A
    // caseIndex outside 1..10 makes at() throw.
    return word.stem + endings.at(static_cast<std::size_t>(caseIndex - 1));
}

GenderTicks rightTicks(GenderCode gender)
{
    constexpr GenderBoxState clear = GenderBoxState::Clear, ticked = GenderBoxState::Ticked;
    switch (gender) {
    case GenderCode::Masculine:
        return {ticked, clear, clear};
    case GenderCode::Feminine:
        return {clear, ticked, clear};
    case GenderCode::Common:
        return {ticked, ticked, clear};
    case GenderCode::Neuter:
        return {clear, clear, ticked};
    }
    // Reached only by a value that matches no case above; it counts as masculine, as an unknown
    // token does in genderFromToken.
    return {ticked, clear, clear};
}

bool genderTicksRight(GenderCode gender, GenderBoxState masculine, GenderBoxState feminine,
                      GenderBoxState neuter)
{
    const GenderTicks right = rightTicks(gender);
    // Each box must equal its expected state, so a surplus tick fails like a missing one.
    return masculine == right.masculine && feminine == right.feminine && neuter == right.neuter;
}

QString tickedGenders(bool masculine, bool feminine, bool neuter)
{
    QStringList ticked;
    if (masculine)
        ticked << u"m"_s;
    if (feminine)
        ticked << u"f"_s;
    if (neuter)
        ticked << u"n"_s;
    // The fixed order m, f, n yields "m/f", the spelling genderFromToken accepts, never "f/m".
    return ticked.join(u'/');
}

} // namespace beugung
