#pragma once

#include "data/exercise_types.h"
#include "data/item_reader.h"

#include <QDir>
#include <QString>

struct LoadDiagnostics;

// The readers of the three exercise files. Each throws LoadError on the first failure. Given a
// LoadDiagnostics, each also notes there what it saw beyond the data it returns.

// Reads a whole exercise file and decodes it. `shownName` is how messages name the file. Only
// regular files are read, so a folder, FIFO or device chosen as a set file fails at once instead
// of blocking the window.
QString readExerciseText(const QString &path, const QString &shownName);

// Far above any exercise file (255 entries); a larger file fails with the access failure.
constexpr qint64 maxExerciseFileBytes = qint64(64) << 20;

// Reads the next item of `reader`, failing with the input-past-end failure at the end.
Item readItem(ItemReader &reader, const QString &shownName, LoadDiagnostics *diagnostics = nullptr);

// The ten endings of an endings file; anything after the tenth item is never stored (diagnostics
// note the first non-empty item there).
std::array<QString, 10> readEndingsFile(const QString &path, const QString &shownName,
                                        LoadDiagnostics *diagnostics = nullptr);

// The word lists of a discarded course, handed out again so that the next load writes its texts
// into their strings instead of freeing the old ones and allocating new ones: loading a course
// again, or another of similar size, then costs almost no heap traffic.
class RecycledWords {
public:
    RecycledWords() = default;
    explicit RecycledWords(DeclensionSets discarded) : m_sets(std::move(discarded)) {}

    // A list to fill: the words of the next discarded set, or an empty list.
    std::vector<WordEntry> take();

private:
    DeclensionSets m_sets;
    std::size_t m_next = 0;
};

// The entries of a word file, up to its end or to a line whose first item begins with "#". With
// `recycled`, the list comes from there and its strings are written over.
std::vector<WordEntry> readWordFile(const QString &path, const QString &shownName,
                                    LoadDiagnostics *diagnostics = nullptr,
                                    RecycledWords *recycled = nullptr);

// A set-file path as an index file writes it: "\" separates folders (index files written on
// Windows work unchanged) and a relative path is taken from the index file's folder.
QString resolveSetFilePath(const QDir &indexFolder, const QString &written);

// One line of an index file: endings-file path, set name, word-file path, as written.
struct IndexLine {
    QString endingsPath;
    QString name;
    QString wordsPath;
    int line = 0;
};

// Reads the set that `entry` names and appends it to `sets`; fails with the overflow failure,
// without adding it, when 255 sets are loaded already. `indexName` names the index file in that
// message. A failure leaves `sets` as it was.
void loadDeclensionSet(const IndexLine &entry, const QDir &indexFolder, const QString &indexName,
                       DeclensionSets &sets, LoadDiagnostics *diagnostics = nullptr,
                       RecycledWords *recycled = nullptr);
