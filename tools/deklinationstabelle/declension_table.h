// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/load_diagnostics.h"

#include <QString>
#include <functional>

namespace beugung {

// Every form that "Prüfen" expects, for every word of every loaded set: the gender as the trainer
// reads it and the ten forms in the order of the case table. `diagnostics` gives the set files'
// names (diagnostics.sets[i] belongs to sets[i]); `indexName` heads the table. The table is made
// as it is written, piece by piece through `write`, so it takes no memory beyond a few rows,
// however large the course.
using TextSink = std::function<void(const QString &)>;

// Aligned plain text within 100 columns: each set as a Singular and a Plural block, or, where a
// block would be wider (very long words), word by word with one case per line.
void writeDeclensionTableText(const TextSink &write, const QString &indexName,
                              const DeclensionSets &sets, const LoadDiagnostics &diagnostics);

struct WorksheetOptions {
    bool blank = false; // the pupils' sheet: every form but the nominative singular left empty
    QString title;      // the page's heading; empty gives "Deklinationstabelle zu INDEX"
};

// A printable A4 worksheet: a table per set, in bands of three words side by side, each word with
// a Singular and a Plural column and the five cases as rows. Sets are packed onto pages so that
// no page holds a single band of a set that goes on elsewhere. All text from the files is escaped.
void writeDeclensionTableHtml(const TextSink &write, const QString &indexName,
                              const DeclensionSets &sets, const LoadDiagnostics &diagnostics,
                              const WorksheetOptions &options = {});

// Gathers small pieces of text and hands them on to `flush` some kilobytes at a time.
class ChunkedText {
public:
    explicit ChunkedText(std::function<void(const QString &)> flush) : m_flush(std::move(flush)) {}
    ~ChunkedText() { finish(); }
    ChunkedText(const ChunkedText &) = delete;
    ChunkedText &operator=(const ChunkedText &) = delete;

    void operator()(const QString &piece)
    {
        m_text += piece;
        if (m_text.size() >= chunkCharacters)
            finish();
    }
    // Hands on what is gathered.
    void finish()
    {
        if (!m_text.isEmpty())
            m_flush(m_text);
        m_text.clear();
    }

private:
    static constexpr qsizetype chunkCharacters = 32 * 1024;
    std::function<void(const QString &)> m_flush;
    QString m_text;
};

} // namespace beugung
