#include "drill/expected_form.h"

QString expectedForm(const std::array<QString, 10> &endings, const WordEntry &word, int caseIndex)
{
    QString form = caseIndex == 1 ? word.nominative
                                  : word.stem + endings.at(static_cast<std::size_t>(caseIndex - 1));
    if (caseIndex == 4 && word.gender == GenderCode::Neuter)
        form = word.nominative;
    return form;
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
    return {1, 0, 0};
}

bool genderTicksRight(GenderCode gender, int masculine, int feminine, int neuter)
{
    const GenderTicks right = rightTicks(gender);
    return masculine == right.masculine && feminine == right.feminine && neuter == right.neuter;
}
