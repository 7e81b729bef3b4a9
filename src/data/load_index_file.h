#pragma once

#include "data/exercise_types.h"
#include "data/load_failure.h"

#include <optional>

struct LoadDiagnostics;

struct LoadResult {
    std::optional<LoadFailure> failure;
    int wordTotal = 0; // the caption's number; meaningful only without a failure
};

// The whole load of one index file, past the file dialog: discards `sets`, then reads and appends
// every set the index file names, in file order. A failure ends the load at once; the sets read
// completely before it stay in `sets`. A word total above 32767 is the overflow failure, with all
// sets kept. Given `diagnostics`, it also fills them afresh (see load_diagnostics.h).
LoadResult loadIndexFile(const QString &indexPath, DeclensionSets &sets,
                         LoadDiagnostics *diagnostics = nullptr);
