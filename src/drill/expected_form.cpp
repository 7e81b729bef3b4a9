/*
 * Builds the expected answer from stem and ending, and judges the gender boxes by comparing all
 * three with the single right combination.
 */
#include "drill/expected_form.h"

QString expectedForm(const std::array<QString, 10> &endings, WordView word, int caseIndex)
{
    if (caseIndex == 1 || (caseIndex == 4 && word.gender == GenderCode::Neuter))
        return word.nominative.toString();
    // Case 10 reads endings[9]; case 0 or 11 makes at() throw std::out_of_range.
    return word.stem + endings.at(static_cast<std::size_t>(caseIndex - 1));
}

GenderTicks rightTicks(GenderCode gender)
{
    switch (gender) {
    case GenderCode::Masculine:
        return {1, 0, 0};
    case GenderCode::Feminine:
        return {0, 1, 0};
    case GenderCode::Common:
        return {1, 1, 0};
    case GenderCode::Neuter:
        return {0, 0, 1};
    }
    // Reached only by a value outside the enumerators, which counts as masculine.
    return {1, 0, 0};
}

bool genderTicksRight(GenderCode gender, int masculine, int feminine, int neuter)
{
    const GenderTicks right = rightTicks(gender);
    return masculine == right.masculine && feminine == right.feminine && neuter == right.neuter;
}
