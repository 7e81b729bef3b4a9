// SPDX-License-Identifier: GPL-3.0-or-later
// A whole load of an index file whose set files are fuzzer-made too, served from memory. The input
// is split at "%%%%" into the index text and the texts of the files "a", "b", "c", "d" and "s/e",
// which the index may name ("s\\e" with the Windows separator); a file without a part does not
// exist, nor does any other path. Besides the sanitizers' checks, every promise of the loader is
// checked: the limits, the word total, the failure's number and text, a repeated load giving the
// same (on a sample of the inputs), and that the sets kept are exactly those of the index entries
// before the failing one, each as its files give it on their own.

#include "data/course_reader.h"
#include "data/load_diagnostics.h"
#include "data/memory_file_source.h"
#include "fuzz_support.h"

#include <QHash>
#include <array>

using namespace Qt::StringLiterals;
using namespace beugung;

namespace {

const QString folder = u"/kurs"_s;
const QString indexPath = folder + u"/kurs.ind"_s;
const std::array<QString, 5> setFilePaths = {folder + u"/a"_s, folder + u"/b"_s, folder + u"/c"_s,
                                             folder + u"/d"_s, folder + u"/s/e"_s};

bool sameSet(const DeclensionSet &a, const DeclensionSet &b)
{
    return a.endings == b.endings && a.name == b.name && a.words == b.words;
}

bool sameFailure(const std::optional<LoadFailure> &a, const std::optional<LoadFailure> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->number == b->number && a->description == b->description);
}

// What each index entry gives on its own: the three items, then the set that the endings and word
// files give when read one at a time, up to the first entry that fails.
struct EntryWalk {
    DeclensionSets sets;
    std::optional<LoadFailure> failure;
    bool failedInIndex = false;    // reading the index's items failed
    bool failedAtSetLimit = false; // entry 256 read completely
};

EntryWalk walkEntries(CourseReader &reader)
{
    EntryWalk walk;
    ItemReader index = reader.readIndex(); // held in memory: it cannot fail to be read
    while (!index.atEnd()) {
        IndexLine entry;
        try {
            entry = reader.readIndexLine(index);
        } catch (const LoadError &error) {
            walk.failure = error.failure();
            walk.failedInIndex = true;
            return walk;
        }
        DeclensionSet set;
        try {
            set = reader.readSet(entry);
        } catch (const LoadError &error) {
            walk.failure = error.failure();
            return walk;
        }
        if (walk.sets.size() == maxSets) {
            walk.failedAtSetLimit = true;
            return walk;
        }
        walk.sets.push_back(std::move(set));
    }
    return walk;
}

// `previous` is the set before, whose words were checked already.
void checkSet(const DeclensionSet &set, const DeclensionSet *previous)
{
    FUZZ_REQUIRE(set.words.size() <= DeclensionSet::maxWords);
    FUZZ_REQUIRE(set.wordCount() == set.words.size());
    FUZZ_REQUIRE(set.endings.size() == 10);
    if (previous && previous->words == set.words)
        return; // lines naming one word file: its words were checked once
    for (const WordEntry &word : set.words) {
        FUZZ_REQUIRE(!word.nominative.startsWith(u'#'));
        FUZZ_REQUIRE(static_cast<int>(word.gender) >= 0 && static_cast<int>(word.gender) <= 3);
        FUZZ_REQUIRE(word.nominative.size() <= LoadLimits{}.itemLength);
        FUZZ_REQUIRE(word.stem.size() <= LoadLimits{}.itemLength);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytesOf(data, size), 6);
    MemoryFileSource files;
    files.put(indexPath, parts[0]);
    for (qsizetype i = 1; i < parts.size(); ++i)
        files.put(setFilePaths[static_cast<size_t>(i - 1)], parts[i]);

    DeclensionSets sets(3); // a previous load's sets, which every load discards first
    CourseReader reader(files, indexPath);
    const LoadResult result = reader.load(sets);

    FUZZ_REQUIRE(sets.size() <= static_cast<size_t>(maxSets));
    int sum = 0;
    for (size_t i = 0; i < sets.size(); ++i) {
        checkSet(sets[i], i > 0 ? &sets[i - 1] : nullptr);
        sum += sets[i].wordCount();
    }

    // The walk goes through the load's own reader: a set file the load read comes from what it
    // read, one it did not is read now. The sampled reload below reads every file afresh.
    const EntryWalk walk = walkEntries(reader);
    FUZZ_REQUIRE(sets.size() == walk.sets.size());
    for (size_t i = 0; i < sets.size(); ++i)
        FUZZ_REQUIRE(sameSet(sets[i], walk.sets[i]));

    if (!result.failure) {
        // A whole load: every entry read, the total fits and is the caption's number.
        FUZZ_REQUIRE(!walk.failure && !walk.failedAtSetLimit);
        FUZZ_REQUIRE(result.wordTotal == sum);
        FUZZ_REQUIRE(sum <= 32767);
    } else {
        const LoadFailure &failure = *result.failure;
        FUZZ_REQUIRE(failure.number == failure_number::overflow ||
                     failure.number == failure_number::fileNotFound ||
                     failure.number == failure_number::inputPastEnd ||
                     failure.number == failure_number::pathFileAccess);
        FUZZ_REQUIRE(failure.description.contains(u" (Datei "_s));
        FUZZ_REQUIRE(!failure.description.contains(u'\r') && !failure.description.contains(u'\n'));
        if (walk.failure) {
            // The failing entry's own failure ends the load; no set after it is added.
            FUZZ_REQUIRE(sameFailure(result.failure, walk.failure));
            FUZZ_REQUIRE(!walk.failedInIndex || failure.number == failure_number::inputPastEnd ||
                         failure.number == failure_number::overflow);
        } else if (walk.failedAtSetLimit) {
            FUZZ_REQUIRE(failure.number == failure_number::overflow);
            FUZZ_REQUIRE(sets.size() == static_cast<size_t>(maxSets));
        } else {
            // Every entry read: only the total can have failed, with all sets kept.
            FUZZ_REQUIRE(failure.number == failure_number::overflow);
            FUZZ_REQUIRE(sum > 32767);
            FUZZ_REQUIRE(failure.description == u"Überlauf (Datei kurs.ind)"_s);
        }
    }

    // Loading again, with diagnostics and so reading every file afresh however often it is named,
    // gives the same. Checked on a fixed eighth of the inputs: it costs more than the load, and
    // the walk above already compares every set the load kept.
    if (qHash(QByteArrayView(parts[0])) % 8 == 0) {
        DeclensionSets again;
        LoadDiagnostics diagnostics;
        const LoadResult second = CourseReader(files, indexPath, &diagnostics).load(again);
        FUZZ_REQUIRE(sameFailure(result.failure, second.failure));
        FUZZ_REQUIRE(result.wordTotal == second.wordTotal);
        FUZZ_REQUIRE(again.size() == sets.size());
        for (size_t i = 0; i < sets.size(); ++i)
            FUZZ_REQUIRE(sameSet(sets[i], again[i]));
    }
    return 0;
}
