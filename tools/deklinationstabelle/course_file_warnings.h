// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QString>
#include <QStringList>

// What loads but may be unintended in how the course's files are written: a set-file name found
// only without regard to case, a drive or server path found only by its file name, a file in
// another encoding, semicolons as separators and an empty line in the middle of a word file.
// Messages in the form of courseWarnings. After a failed load the index file's encoding is left
// to the failure's explanation.
QStringList courseFileWarnings(const QString &indexPath, const DeclensionSets &sets,
                               const LoadDiagnostics &diagnostics, bool loadFailed);
