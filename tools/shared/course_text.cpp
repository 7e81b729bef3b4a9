// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_text.h"

using namespace Qt::StringLiterals;

namespace beugung {

QString quoted(const QString &text)
{
    // Empty text still gives „“, and quotes inside it stay unescaped.
    return u"„"_s + text + u"“"_s;
}

QString genderToken(GenderCode gender)
{
    // Passed on unchanged, so both functions' tokens agree.
    return genderTokenText(gender);
}

} // namespace beugung
