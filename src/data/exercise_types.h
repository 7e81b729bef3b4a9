#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <vector>

// The exercise data the Load command reads and the drill asks.

enum class GenderCode : quint8 { Masculine = 0, Feminine = 1, Common = 2, Neuter = 3 };

// The gender of a word-file token: only "m", "f", "m/f" and "n" (exactly) name one; every other
// token, the empty one included, reads as masculine.
GenderCode genderFromToken(QStringView token);
inline GenderCode genderFromToken(const QString &token)
{
    return genderFromToken(QStringView(token));
}

struct WordEntry {
    QString nominative;
    QString stem;
    GenderCode gender = GenderCode::Masculine;
};

// A declension: ten endings in case order, a name, and at most 255 words.
struct DeclensionSet {
    static constexpr int maxWords = 255;

    std::array<QString, 10> endings; // endings[k - 1] is the ending of case k
    QString name;
    std::vector<WordEntry> words;

    quint8 wordCount() const { return static_cast<quint8>(words.size()); }
    const QString &ending(int k) const { return endings.at(static_cast<std::size_t>(k - 1)); }
};

// The loaded sets, in the order of the index file's lines; at most 255.
using DeclensionSets = std::vector<DeclensionSet>;
constexpr int maxSets = 255;
