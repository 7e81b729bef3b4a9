// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_sets.h"

using namespace Qt::StringLiterals;

namespace beugung {

// The stem carries neither folder nor extension, so the result is a bare file name: "3-misch"
// gives 3-misch-Endungen.txt.
QString CourseSetInfo::endingsFile() const
{
    return fileStem + u"-Endungen.txt"_s;
}

// Spelled with "oe", the name stays plain ASCII like the stems, so its bytes are the same in UTF-8
// and code page 1252.
QString CourseSetInfo::wordsFile() const
{
    return fileStem + u"-Woerter.txt"_s;
}

// Rows are found by position, so they must stand in the order of CourseSet: OUm is 4 and gets the
// fifth row, "o-Dekl-um". A missing row would still compile and leave an empty last entry. Each
// row's endings run nominative, genitive, dative, accusative, ablative, first singular, then
// plural, so "arum" at index 6 is the genitive plural. The table is built on the first call and
// lives until the program ends, so callers may keep the reference.
const CourseSetInfo &courseSetInfo(CourseSet set)
{
    // A test compares this table with course/Latein.ind and its endings files.
    static const std::array<CourseSetInfo, courseSetCount> sets{{
        {u"a-Deklination"_s,
         u"a-Dekl"_s,
         {u"a"_s, u"ae"_s, u"ae"_s, u"am"_s, u"a"_s, u"ae"_s, u"arum"_s, u"is"_s, u"as"_s,
          u"is"_s}},
        {u"o-Deklination (Maskulina auf -us)"_s,
         u"o-Dekl-us"_s,
         {u"us"_s, u"i"_s, u"o"_s, u"um"_s, u"o"_s, u"i"_s, u"orum"_s, u"is"_s, u"os"_s, u"is"_s}},
        {u"o-Deklination (Maskulina auf -er, Typ puer)"_s,
         u"o-Dekl-er-puer"_s,
         {QString(), u"i"_s, u"o"_s, u"um"_s, u"o"_s, u"i"_s, u"orum"_s, u"is"_s, u"os"_s,
          u"is"_s}},
        {u"o-Deklination (Maskulina auf -er, Typ ager)"_s,
         u"o-Dekl-er-ager"_s,
         {QString(), u"i"_s, u"o"_s, u"um"_s, u"o"_s, u"i"_s, u"orum"_s, u"is"_s, u"os"_s,
          u"is"_s}},
        {u"o-Deklination (Neutra auf -um)"_s,
         u"o-Dekl-um"_s,
         {u"um"_s, u"i"_s, u"o"_s, u"um"_s, u"o"_s, u"a"_s, u"orum"_s, u"is"_s, u"a"_s, u"is"_s}},
        {u"3. Deklination: konsonantische Stämme (Maskulina und Feminina)"_s,
         u"3-kons-mf"_s,
         {QString(), u"is"_s, u"i"_s, u"em"_s, u"e"_s, u"es"_s, u"um"_s, u"ibus"_s, u"es"_s,
          u"ibus"_s}},
        {u"3. Deklination: konsonantische Stämme (Neutra)"_s,
         u"3-kons-n"_s,
         {QString(), u"is"_s, u"i"_s, QString(), u"e"_s, u"a"_s, u"um"_s, u"ibus"_s, u"a"_s,
          u"ibus"_s}},
        {u"3. Deklination: Mischdeklination"_s,
         u"3-misch"_s,
         {QString(), u"is"_s, u"i"_s, u"em"_s, u"e"_s, u"es"_s, u"ium"_s, u"ibus"_s, u"es"_s,
          u"ibus"_s}},
        {u"3. Deklination: reine i-Stämme (Feminina)"_s,
         u"3-i-f"_s,
         {u"is"_s, u"is"_s, u"i"_s, u"im"_s, u"i"_s, u"es"_s, u"ium"_s, u"ibus"_s, u"es"_s,
          u"ibus"_s}},
        {u"3. Deklination: i-Stämme (Neutra)"_s,
         u"3-i-n"_s,
         {QString(), u"is"_s, u"i"_s, QString(), u"i"_s, u"ia"_s, u"ium"_s, u"ibus"_s, u"ia"_s,
          u"ibus"_s}},
        {u"u-Deklination"_s,
         u"u-Dekl-mf"_s,
         {u"us"_s, u"us"_s, u"ui"_s, u"um"_s, u"u"_s, u"us"_s, u"uum"_s, u"ibus"_s, u"us"_s,
          u"ibus"_s}},
        {u"u-Deklination (Neutra)"_s,
         u"u-Dekl-n"_s,
         {u"u"_s, u"us"_s, u"u"_s, u"u"_s, u"u"_s, u"ua"_s, u"uum"_s, u"ibus"_s, u"ua"_s,
          u"ibus"_s}},
        {u"e-Deklination"_s,
         u"e-Dekl"_s,
         {u"es"_s, u"ei"_s, u"ei"_s, u"em"_s, u"e"_s, u"es"_s, u"erum"_s, u"ebus"_s, u"es"_s,
          u"ebus"_s}},
    }};
    // An enum class needs the cast to serve as an index. A value outside 0 to 12 makes at() throw
    // std::out_of_range instead of reading past the table.
    return sets.at(static_cast<std::size_t>(set));
}

} // namespace beugung
