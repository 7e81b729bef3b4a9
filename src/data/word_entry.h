// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace beugung {

enum class GenderCode : quint8 { Masculine = 0, Feminine = 1, Common = 2, Neuter = 3 };

// The gender of a word-file token, as the bytes it takes in its file (its characters are ASCII in
// both encodings): only "m", "f", "m/f" and "n" (exactly) name one; every other token, the empty
// one included, reads as masculine.
GenderCode genderFromToken(QByteArrayView token);
// The token a word file holds for `gender`: "m", "f", "m/f" or "n".
QString genderTokenText(GenderCode gender);

// A word's texts as views, for what only reads them (forming an answer).
struct WordView {
    QStringView nominative;
    QStringView stem;
    GenderCode gender = GenderCode::Masculine;
};

// A word that owns its texts.
struct WordEntry {
    QString nominative;
    QString stem;
    GenderCode gender = GenderCode::Masculine;

    WordView view() const { return {nominative, stem, gender}; }
};

} // namespace beugung
