// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace beugung {

// A cause found in how a file is written, which makes the warnings about what was read from it
// symptoms: from `line` on its items are shifted, or, with `line` 0, all of them are garbage (a
// file in another encoding).
struct FileCause {
    int line = 0;
    // Said among the warnings; otherwise the load failed in the file and the failure's
    // explanation says it.
    bool named = true;
};

// Causes by the file's name as the index file writes it.
using FileCauses = QHash<QString, FileCause>;

struct CourseFileCheck {
    QStringList warnings;
    FileCauses causes;
};

// What loads but may be unintended in how the course's files are written: a set-file name found
// only without regard to case, a drive or server path found only by its file name, names that an
// unzip program rewrote, a file in another encoding, semicolons as separators, lines that end in
// a comma, an entry cut short and an empty line in the middle of a word file. Messages in the
// form of courseWarnings, each cause once and before what it causes. After a failed load the index
// file's encoding and what is wrong in the failing set's files are left to the failure's
// explanation.
CourseFileCheck checkCourseFiles(const QString &indexPath, const DeclensionSets &sets,
                                 const LoadDiagnostics &diagnostics, bool loadFailed);

} // namespace beugung
