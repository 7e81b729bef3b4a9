/*
 * Maps a gender token to its code by exact, case-sensitive comparison; anything unrecognised, even
 * "F", becomes masculine.
 */
#include "data/exercise_types.h"

using namespace Qt::StringLiterals;

GenderCode genderFromToken(const QString &token)
{
    if (token == u"f"_s)
        return GenderCode::Feminine;
    if (token == u"m/f"_s)
        return GenderCode::Common;
    if (token == u"n"_s)
        return GenderCode::Neuter;
    return GenderCode::Masculine;
}
