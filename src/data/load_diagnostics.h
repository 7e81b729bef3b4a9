// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/item_reader.h"
#include "data/set_file_lookup.h"
#include "data/set_files.h"

#include <QString>
#include <optional>
#include <vector>

namespace beugung {

// What the readers see of the exercise files beyond the sets they fill, for tools that check a
// course. The load collects it only when it is handed one, and loads exactly the same either way.
struct LoadDiagnostics {
    // A quoted item as it was read; `file` names the file as the failure messages do.
    struct QuotedItem {
        QString file;
        int line = 0;
        QString text;
    };

    // Where a word entry starts, and its gender token before it became a GenderCode.
    struct WordSource {
        int line = 0;
        QString genderToken;
    };

    // A set's index line and what its files held beyond the set.
    struct SetSource {
        IndexLine entry;
        // The first non-empty item after the tenth ending, which the load never reads.
        std::optional<Item> itemAfterEndings;
        std::vector<WordSource> words; // one per word, in the order of DeclensionSet::words
    };

    // A set-file name not found as written, and the file read for it instead.
    struct InexactPath {
        int line = 0; // of the index file
        QString written;
        QString found; // absolute
        SetFileMatch match = SetFileMatch::byCase;
    };

    std::vector<InexactPath> inexactPaths; // in reading order
    std::vector<QuotedItem> quotedItems;   // in reading order, from all three kinds of file
    std::vector<SetSource> sets;           // one per loaded set, in the order of the loaded sets
    SetSource current; // the set being read; after a failure, what was read of the failing set
};

} // namespace beugung
