// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_plan.h"

#include "data/course_reader.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace beugung {

// One file of a built course: its name in the course's folder and its bytes.
struct CourseFile {
    QString name;
    QByteArray bytes;
};

// The files of the course `plan` describes, in the bundled course's layout: for every set that got
// words its endings file and its word file, then the index file `indexName`. Code page 1252 with
// CR LF; a word file whose code page 1252 bytes the trainer would read as UTF-8 is written as UTF-8
// with a byte-order mark, so it reads the same. A set of 255 words has no "#" line: the trainer
// refuses a 256th line of any kind.
std::vector<CourseFile> courseFiles(const CoursePlan &plan, const QString &indexName);

// The first difference, in German, between the course `plan` describes and what the trainer
// loaded from its files: a failed load, another set, name or number of words, or a word whose
// gender or any of the ten forms "Prüfen" expects is not the planned one. Empty when the trainer
// drills exactly the planned course.
std::optional<QString> courseDifference(const CoursePlan &plan, const LoadResult &load,
                                        const DeclensionSets &sets);

} // namespace beugung
