// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/word_entry.h"
#include "data/word_list.h"

#include <QString>
#include <array>
#include <vector>

namespace beugung {

// The exercise data the Load command reads and the drill asks.

// A declension: ten endings in case order, a name, and at most 255 words.
struct DeclensionSet {
    static constexpr int maxWords = 255;

    std::array<QString, 10> endings; // endings[k - 1] is the ending of case k
    QString name;
    WordList words;

    quint8 wordCount() const { return static_cast<quint8>(words.size()); }
    const QString &ending(int k) const { return endings.at(static_cast<std::size_t>(k - 1)); }
};

// The loaded sets, in the order of the index file's lines; at most 255.
using DeclensionSets = std::vector<DeclensionSet>;
constexpr int maxSets = 255;

} // namespace beugung
