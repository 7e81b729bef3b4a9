// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "course_file_warnings.h"

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QString>
#include <QStringList>

namespace beugung {

// What the trainer accepts in a course but a teacher rarely means: a gender token other than m,
// f, m/f and n; a quoted item with blanks at its ends; an empty nominative or stem; a set without
// words; a nominative twice in one set; text after the tenth ending. German messages that end in
// "(Datei X, Zeile N)" like the Load command's failures, in reading order, each once. After a
// failed load, what the diagnostics hold of the failing set is checked too. A warning about a file
// with a cause in `causes` is a symptom: from the cause's line on it is marked as its consequence,
// or left out where the cause is not named among the warnings or makes the whole file garbage.
QStringList courseWarnings(const QString &indexName, const DeclensionSets &sets,
                           const LoadDiagnostics &diagnostics, const FileCauses &causes = {});

} // namespace beugung
