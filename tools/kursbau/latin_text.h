// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Dictionaries mark vowel length (rēx, rŏsa); the trainer compares plain letters.
QString withoutLengthMarks(const QString &text);

// Only letters, as a Latin word is written (no blanks, digits, quotes or commas).
bool isSingleWord(const QString &text);

bool isLatinVowel(QChar c);

// The number of vowel groups, a fair count of syllables: "civis" 2, "militis" 3.
int vowelGroupCount(const QString &word);
