// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/course_reader.h"

namespace beugung {

// The whole load of one index file on disk, past the file dialog (see CourseReader::load).
LoadResult loadIndexFile(const QString &indexPath, DeclensionSets &sets,
                         LoadDiagnostics *diagnostics = nullptr);

} // namespace beugung
