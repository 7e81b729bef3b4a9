// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_entry.h"

using namespace Qt::StringLiterals;

GenderCode genderFromToken(QStringView token)
{
    // Runs once for every word of a course: one-character tokens are told by their character.
    if (token.size() == 1) {
        if (token.front() == u'f')
            return GenderCode::Feminine;
        if (token.front() == u'n')
            return GenderCode::Neuter;
    } else if (token == u"m/f") {
        return GenderCode::Common;
    }
    return GenderCode::Masculine;
}
