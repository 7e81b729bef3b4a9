// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

enum class GenderCode : quint8 { Masculine = 0, Feminine = 1, Common = 2, Neuter = 3 };

// The gender of a word-file token: only "m", "f", "m/f" and "n" (exactly) name one; every other
// token, the empty one included, reads as masculine.
GenderCode genderFromToken(QStringView token);
inline GenderCode genderFromToken(const QString &token)
{
    return genderFromToken(QStringView(token));
}

struct WordEntry;

// A word as a loaded set holds it: views into the set's text, valid as long as the set.
struct WordView {
    QStringView nominative;
    QStringView stem;
    GenderCode gender = GenderCode::Masculine;

    // A copy that owns its texts, for what must outlive the set (the open question).
    WordEntry entry() const;
};

// A word that owns its texts.
struct WordEntry {
    QString nominative;
    QString stem;
    GenderCode gender = GenderCode::Masculine;

    WordView view() const { return {nominative, stem, gender}; }
};

inline WordEntry WordView::entry() const
{
    return {nominative.toString(), stem.toString(), gender};
}
