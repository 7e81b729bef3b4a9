// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_text.h"

using namespace Qt::StringLiterals;

QString quoted(const QString &text)
{
    return u"„"_s + text + u"“"_s;
}

QString genderToken(GenderCode gender)
{
    switch (gender) {
    case GenderCode::Masculine:
        return u"m"_s;
    case GenderCode::Feminine:
        return u"f"_s;
    case GenderCode::Common:
        return u"m/f"_s;
    case GenderCode::Neuter:
        return u"n"_s;
    }
    return u"m"_s;
}
