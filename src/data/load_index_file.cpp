#include "data/load_index_file.h"

#include "data/load_diagnostics.h"
#include "data/set_files.h"

#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <utility>

LoadResult loadIndexFile(const QString &indexPath, DeclensionSets &sets,
                         LoadDiagnostics *diagnostics)
{
    // The previous sets are gone from here on; their strings are written over by this load.
    RecycledWords recycled(std::exchange(sets, {}));
    if (diagnostics)
        *diagnostics = {};
    const QFileInfo indexInfo(indexPath);
    const QString indexName = indexInfo.fileName();
    try {
        QString text = readExerciseText(indexPath, indexName);
        // Room for every line the text can hold: each takes at least two commas and a line end.
        sets.reserve(static_cast<std::size_t>(std::min<qsizetype>(text.size() / 3 + 1, maxSets)));
        ItemReader reader(std::move(text));
        const QDir indexFolder = indexInfo.absoluteDir();
        while (!reader.atEnd()) {
            IndexLine entry;
            Item endings = readItem(reader, indexName, diagnostics);
            entry.line = endings.line;
            entry.endingsPath = std::move(endings.text);
            entry.name = readItem(reader, indexName, diagnostics).text;
            entry.wordsPath = readItem(reader, indexName, diagnostics).text;
            loadDeclensionSet(entry, indexFolder, indexName, sets, diagnostics, &recycled);
        }
        int total = 0;
        for (const DeclensionSet &set : sets)
            total += set.wordCount();
        if (total > std::numeric_limits<qint16>::max())
            return {overflow(indexName), 0};
        return {std::nullopt, total};
    } catch (const LoadError &error) {
        return {error.failure(), 0};
    }
}
