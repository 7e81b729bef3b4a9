// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

namespace beugung {

// The ten Latin case names the trainer asks for. Index k (1..10) of the table and ending k of a
// declension set denote the same case.
class CaseTable {
public:
    static constexpr int size = 10;

    // Stores the ten case names, Nominativ Singular to Ablativ Plural.
    void fill();

    // k is 1-based and must lie in 1..10.
    const QString &name(int k) const { return m_names.at(static_cast<std::size_t>(k - 1)); }

private:
    std::array<QString, size> m_names;
};

} // namespace beugung
