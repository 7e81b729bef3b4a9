// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QString>

// Every form that "Prüfen" expects, for every word of every loaded set: the gender as the trainer
// reads it and the ten forms in the order of the case table. `diagnostics` gives the set files'
// names (diagnostics.sets[i] belongs to sets[i]); `indexName` heads the table.

// Aligned plain text within 100 columns: each set as a Singular and a Plural block, or, where a
// block would be wider (very long words), word by word with one case per line.
QString declensionTableText(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics);

struct WorksheetOptions {
    bool blank = false; // the pupils' sheet: every form but the nominative singular left empty
    QString title;      // the page's heading; empty gives "Deklinationstabelle zu INDEX"
};

// A printable A4 worksheet: a table per set, in bands of three words side by side, each word with
// a Singular and a Plural column and the five cases as rows. Sets are packed onto pages so that
// no page holds a single band of a set that goes on elsewhere. All text from the files is escaped.
QString declensionTableHtml(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics,
                            const WorksheetOptions &options = {});
