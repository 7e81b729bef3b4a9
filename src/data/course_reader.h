// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/exercise_types.h"
#include "data/file_source.h"
#include "data/item_reader.h"
#include "data/load_failure.h"
#include "data/set_files.h"

#include <QDir>
#include <QHash>
#include <QString>
#include <array>
#include <optional>

namespace beugung {

struct LoadDiagnostics;

// What one load may hold. A legal course is far below each: 255 sets of 255 short words.
struct LoadLimits {
    // One file; a larger one fails with the access failure.
    qint64 fileBytes = maxExerciseFileBytes;
    // All files of one load together, however often the index names them: the overflow failure.
    qint64 loadBytes = qint64(64) << 20;
    // One item (a path, name, ending, nominative, stem or gender token): the overflow failure.
    qsizetype itemLength = 1000;
};

struct LoadResult {
    std::optional<LoadFailure> failure;
    int wordTotal = 0; // the caption's number; meaningful only without a failure
};

// Reads one load of a course: the index file at `indexPath`, then the endings and word files its
// lines name, resolved against the index file's folder, all through `files`. Given `diagnostics`,
// it also notes there what it saw beyond the sets (see load_diagnostics.h), and loads exactly the
// same either way. The readers throw LoadError on the first failure; `load` traps it. One reader
// serves one load: the bound on all files' bytes counts from its construction.
class CourseReader {
public:
    CourseReader(const FileSource &files, const QString &indexPath,
                 LoadDiagnostics *diagnostics = nullptr, LoadLimits limits = {});

    // The whole load: discards `sets`, then reads and appends every set the index file names, in
    // file order. A failure ends the load at once; the sets read completely before it stay. A
    // word total above 32767 is the overflow failure, with all sets kept.
    LoadResult load(DeclensionSets &sets);

    // The index file's items.
    ItemReader readIndex();
    // The three items of the next index line; `index` must not be at its end.
    IndexLine readIndexLine(ItemReader &index);
    // The set that `entry` names, with its files read completely.
    DeclensionSet readSet(const IndexLine &entry);
    // readSet, then appends the set to `sets`; fails with the overflow failure, without adding
    // it, when 255 sets are loaded already. A failure leaves `sets` as it was.
    void loadDeclensionSet(const IndexLine &entry, DeclensionSets &sets);

    // The ten endings of an endings file; anything after the tenth item is never stored.
    std::array<QString, 10> readEndingsFile(const QString &written);
    // The entries of a word file, up to its end or to a line whose first item begins with "#".
    WordList readWordFile(const QString &written);

    const QString &indexName() const { return m_indexName; }

private:
    // The bytes of a file, which count towards the load's bound.
    QByteArray readBytes(const QString &path, const QString &shownName);
    LoadFailure loadBoundFailure(const QString &shownName) const;
    void chargeAgain(qint64 bytes, const QString &shownName);
    std::array<QString, 10> readEndings(ItemReader &reader, const QString &written);
    WordList readWords(ItemReader &reader, const QString &written);
    // The next item, failing with the input-past-end failure at the end; its length is checked
    // once the entry it belongs to has been read whole.
    ItemView readItem(ItemReader &reader, const QString &shownName);
    // Items are taken by value by these and the rare paths: an item whose address is taken
    // cannot stay in registers.
    void checkLength(const ItemReader &reader, ItemView item, const QString &shownName) const;
    [[noreturn]] static void failPastEnd(const ItemReader &reader, const QString &shownName);
    void noteQuoted(const ItemReader &reader, ItemView item, const QString &shownName);
    [[noreturn]] void failTooLong(int line, const QString &shownName) const;

    const FileSource &m_files;
    QString m_indexPath;
    QString m_indexName;
    QDir m_indexFolder;
    QString m_indexFolderPath; // absolute
    LoadDiagnostics *m_diagnostics;
    LoadLimits m_limits;
    qint64 m_bytesLeft;
    int m_entryLine = 0; // the index line whose files are being read

    // Set files already read into the sets of `m_recallFrom`, by their path as written: a course
    // that names one file on many lines (or a hostile one that names it 255 times) reads and
    // parses it once, and its sets share its bytes. Each names the set that holds what the file
    // gave rather than a copy: a starting trainer pays for every fresh page of a load. A file
    // that failed ended the load, so only good reads are here.
    struct Read {
        std::size_t set = 0;
        qint64 bytes = 0;
    };
    QHash<QString, Read> m_endingsRead;
    QHash<QString, Read> m_wordsRead;
    // The sets being appended to by loadDeclensionSet; none while a set is read on its own.
    const DeclensionSets *m_recallFrom = nullptr;
    const DeclensionSets *m_recallList = nullptr; // the list the two tables name sets of
    // The bytes of the set file named `written` (`which` says what kind, for an empty name).
    QByteArray readSetFileBytes(const QString &written, const QString &which);
    // A set file read and parsed by `parse`, or recalled by `recall` from the set `done` names.
    template <typename Parse, typename Recall>
    auto readSetFile(QHash<QString, Read> &done, const QString &written, const QString &which,
                     Parse parse, Recall recall) -> decltype(parse(std::declval<ItemReader &>()));
};

} // namespace beugung
