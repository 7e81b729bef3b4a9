// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/score_clock.h"

#include <ctime>

namespace beugung {

// The current local date and time in the user's short date and long time formats: the C
// library's %x and %X under the locale that LC_ALL, LC_TIME or LANG names (de_DE gives
// "21.12.2023" and "14:05:09", the C locale "12/21/23").
class LocaleClock final : public ScoreClock {
public:
    DateTimeTexts now() const override;
};

// The same rendering for a given moment and locale name, for tests.
DateTimeTexts formatDateTime(std::time_t moment, const char *localeName);

} // namespace beugung
