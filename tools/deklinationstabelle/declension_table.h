#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QString>

// Every form that "Prüfen" expects, for every word of every loaded set: the gender as the trainer
// reads it and the ten forms in the order of the case table. `diagnostics` gives the set files'
// names (diagnostics.sets[i] belongs to sets[i]); `indexName` heads the table.

// An aligned plain-text table, one block per set.
QString declensionTableText(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics);

// One printable HTML page: a table per set, in bands of three words side by side, each word with
// a Singular and a Plural column and the five cases as rows. All text from the files is escaped.
QString declensionTableHtml(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics);
