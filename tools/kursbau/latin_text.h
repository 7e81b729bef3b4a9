// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace beugung {

// Dictionaries mark vowel length (rēx, rŏsa); the trainer compares plain letters.
QString withoutLengthMarks(const QString &text);

// Only letters, as a Latin word is written (no blanks, digits, quotes or commas).
bool isSingleWord(const QString &text);

bool isLatinVowel(QChar c);

// A word as the rules' word lists write it: small letters, i for j (juvenis is iuvenis).
QString ruleKey(const QString &word);

// The number of vowel groups, a fair count of syllables: "civis" 2, "militis" 3.
int vowelGroupCount(const QString &word);

// The lines of a text, ended by CR LF, LF or a lone CR; the text after the last line end is the
// last line.
QList<QStringView> textLines(QStringView text);

} // namespace beugung
