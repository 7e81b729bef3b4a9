// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/load_index_file.h"

namespace beugung {

LoadResult loadIndexFile(const QString &indexPath, DeclensionSets &sets,
                         LoadDiagnostics *diagnostics)
{
    // A new source for each call, because its folder listings are kept for as long as it lives.
    const DiskFileSource disk;
    return CourseReader(disk, indexPath, diagnostics).load(sets);
}

} // namespace beugung
