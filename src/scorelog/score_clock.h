// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace beugung {

// The date and time of a score row, as texts in the user's formats.
struct DateTimeTexts {
    QString date;
    QString time;
};

// Where a score row's date and time come from; tests pass fixed texts.
class ScoreClock {
public:
    virtual ~ScoreClock() = default;
    virtual DateTimeTexts now() const = 0;
};

} // namespace beugung
