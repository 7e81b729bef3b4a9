// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/word_entry.h"

namespace beugung {

GenderCode genderFromToken(QByteArrayView token)
{
    // Runs once for every word looked at: one-character tokens are told by their character.
    if (token.size() == 1) {
        if (token.front() == 'f')
            return GenderCode::Feminine;
        if (token.front() == 'n')
            return GenderCode::Neuter;
    } else if (token == "m/f") {
        return GenderCode::Common;
    }
    return GenderCode::Masculine;
}

QString genderTokenText(GenderCode gender)
{
    switch (gender) {
    case GenderCode::Masculine:
        break;
    case GenderCode::Feminine:
        return QStringLiteral("f");
    case GenderCode::Common:
        return QStringLiteral("m/f");
    case GenderCode::Neuter:
        return QStringLiteral("n");
    }
    return QStringLiteral("m");
}

} // namespace beugung
