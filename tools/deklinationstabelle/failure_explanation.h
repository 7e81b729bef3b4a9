// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"
#include "data/load_failure.h"

#include <QString>

namespace beugung {

// One or two German sentences for the teacher who must fix a course: what in the failing file
// caused `failure` and what to change. The files are looked at again after the failure, so this
// knows nothing of the loader but its messages and diagnostics. Empty when there is nothing to
// add to the failure's own text.
QString failureExplanation(const QString &indexPath, const LoadFailure &failure,
                           const DeclensionSets &sets, const LoadDiagnostics &diagnostics);

} // namespace beugung
