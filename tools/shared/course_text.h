// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"

#include <QString>

namespace beugung {

// Course text as the tools show it in their German messages: „rosa“.
QString quoted(const QString &text);

// The gender token of a word file ("m", "f", "m/f", "n"); also how the tools print a gender.
QString genderToken(GenderCode gender);

} // namespace beugung
