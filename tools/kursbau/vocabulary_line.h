// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <variant>

namespace beugung {

// One noun as school vocabularies write it: "rēx, rēgis m. König". Length marks are gone from
// the nominative and the genitive; an abbreviated genitive ("-ōris") is completed.
struct VocabularyEntry {
    QString nominative;
    QString genitive;
    QString writtenGenitive; // as the line had it, marks removed: "-oris" or "regis"
    GenderCode gender = GenderCode::Masculine;

    bool genitiveCompleted() const { return writtenGenitive != genitive; }
};

// Why a line gives no entry, in German.
struct LineProblem {
    QString text;
};

// Nothing to read: an empty line or a comment.
struct NoEntry {};

using VocabularyLine = std::variant<NoEntry, VocabularyEntry, LineProblem>;

VocabularyLine readVocabularyLine(QStringView line);

// The dictionary convention for an abbreviated genitive: a bare ending ("-ī", "-ae", "-is",
// "-ūs", "-eī") replaces the nominative's ending; a longer one replaces the nominative from its
// last vowel group ("corpus, -oris", "nōmen, -inis") or, when it starts with a consonant, from
// that consonant's last place ("pater, -tris", "mons, -ntis"). Empty when the nominative does
// not allow it ("rex, -is").
std::optional<QString> completedGenitive(const QString &nominative, const QString &abbreviation);

// The gender of "m", "f", "n", "m/f", "m./f.", "c." (with or without the periods); the line
// reader also takes "m. f.".
std::optional<GenderCode> genderOfToken(QStringView token);

} // namespace beugung
