// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>

namespace beugung {

// The 13 sets of the bundled course, in the order of its Latein.ind: a built course uses the same
// set names, endings and file names, so it reads like the bundled one.
enum class CourseSet {
    A,
    OUs,
    OErPuer,
    OErAger,
    OUm,
    ConsonantMf,
    ConsonantN,
    Mixed,
    IStemF,
    IStemN,
    UMf,
    UN,
    E,
};
constexpr int courseSetCount = 13;

struct CourseSetInfo {
    QString name;     // the set's name in the index file, shown by "Tipp"
    QString fileStem; // "a-Dekl" gives a-Dekl-Endungen.txt and a-Dekl-Woerter.txt
    std::array<QString, 10> endings;

    QString endingsFile() const;
    QString wordsFile() const;
};

const CourseSetInfo &courseSetInfo(CourseSet set);

} // namespace beugung
