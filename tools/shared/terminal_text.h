// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdio>

namespace beugung {

// Course files and vocabulary lists are data: a terminal escape in a nominative must not retitle
// or clear the user's terminal. Control characters (but the line end) and the invisible
// direction marks become visible escapes: ESC is written as \x1b, U+202E as \u202e.
QString escapedForTerminal(const QString &text);

// Writes `text` escaped, as UTF-8, to `stream`.
void writeEscaped(std::FILE *stream, const QString &text);

} // namespace beugung
