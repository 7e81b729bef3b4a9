// A whole load of an index file whose set files are fuzzer-made too. The input is split at "%%%%"
// into the index text and the texts of the files "a", "b", "c", "d" and "s/e", which the index may
// name ("s\e" with the Windows separator); a file without a part does not exist. Besides the
// sanitizers' checks, every promise of the loader is checked: the limits, the word total, the
// failure's number and text, a repeated load giving the same, and that the sets kept are exactly
// those of the index entries before the failing one, each as its files give it on their own.
// Set-file names may differ from the files in case ("A", "S\E") or carry a drive ("C:\b").

#include "data/item_reader.h"
#include "data/load_index_file.h"
#include "data/set_file_lookup.h"
#include "data/set_files.h"
#include "data/text_decoding.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const std::array<QString, 5> setFileNames = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"s/e"_s};

const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    FUZZ_REQUIRE(dir.isValid());
    return dir;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    FUZZ_REQUIRE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_REQUIRE(file.write(bytes) == bytes.size());
}

// Keeps the load inside the temporary folder: no absolute set-file path and no "..".
bool staysInFolder(const QByteArray &indexBytes)
{
    static const QRegularExpression absoluteItem(u"(^|[,\r\n])[ \t]*\"?[/\\\\]"_s);
    const QString text = decodeExerciseText(indexBytes);
    return !text.contains(u".."_s) && !text.contains(absoluteItem);
}

bool sameSet(const DeclensionSet &a, const DeclensionSet &b)
{
    if (a.endings != b.endings || a.name != b.name || a.words.size() != b.words.size())
        return false;
    for (size_t i = 0; i < a.words.size(); ++i) {
        const WordEntry &x = a.words[i];
        const WordEntry &y = b.words[i];
        if (x.nominative != y.nominative || x.stem != y.stem || x.gender != y.gender)
            return false;
    }
    return true;
}

bool sameFailure(const std::optional<LoadFailure> &a, const std::optional<LoadFailure> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->number == b->number && a->description == b->description);
}

// The file a set-file name stands for: as written when something is there, else what the lookup
// that Windows would make finds; an empty name fails as the loader says.
QString setFilePath(const QDir &indexFolder, const QString &indexName, const IndexLine &entry,
                    const QString &written, const QString &which)
{
    if (written.isEmpty())
        throw LoadError(emptySetFileName(indexName, entry.line, which));
    const QString exact = resolveSetFilePath(indexFolder, written);
    if (exact.contains(QChar(0)))
        return exact; // never a file
    const QFileInfo info(exact);
    if (info.exists() || info.isSymLink())
        return exact;
    const std::optional<FoundSetFile> found = findSetFile(indexFolder, written);
    return found ? found->path : exact;
}

// What each index entry gives on its own: the three items, then the set that the endings and word
// files give when read one at a time, up to the first entry that fails.
struct EntryWalk {
    DeclensionSets sets;
    std::optional<LoadFailure> failure;
    bool failedInIndex = false;    // reading the index's items failed
    bool failedAtSetLimit = false; // entry 256 read completely
};

EntryWalk walkEntries(const QString &indexPath)
{
    EntryWalk walk;
    const QFileInfo info(indexPath);
    const QString indexName = info.fileName();
    ItemReader reader(readExerciseText(indexPath, indexName));
    while (!reader.atEnd()) {
        IndexLine entry;
        try {
            const Item first = readItem(reader, indexName);
            entry.line = first.line;
            entry.endingsPath = first.text;
            entry.name = readItem(reader, indexName).text;
            entry.wordsPath = readItem(reader, indexName).text;
        } catch (const LoadError &error) {
            walk.failure = error.failure();
            walk.failedInIndex = true;
            return walk;
        }
        DeclensionSet set;
        try {
            set.endings = readEndingsFile(setFilePath(info.absoluteDir(), indexName, entry,
                                                      entry.endingsPath, u"Endungsdatei"_s),
                                          entry.endingsPath);
            set.name = entry.name;
            set.words = readWordFile(
                setFilePath(info.absoluteDir(), indexName, entry, entry.wordsPath, u"Wortdatei"_s),
                entry.wordsPath);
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

void checkSet(const DeclensionSet &set)
{
    FUZZ_REQUIRE(set.words.size() <= DeclensionSet::maxWords);
    FUZZ_REQUIRE(set.wordCount() == set.words.size());
    FUZZ_REQUIRE(set.endings.size() == 10);
    for (const WordEntry &word : set.words) {
        FUZZ_REQUIRE(!word.nominative.startsWith(u'#'));
        FUZZ_REQUIRE(static_cast<int>(word.gender) >= 0 && static_cast<int>(word.gender) <= 3);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = fuzz::splitParts(fuzz::bytesOf(data, size), 6);
    if (!staysInFolder(parts[0]))
        return -1; // not kept in the corpus

    const QDir dir(folder().path());
    FUZZ_REQUIRE(dir.mkpath(u"s"_s));
    const QString indexPath = dir.filePath(u"kurs.ind"_s);
    writeFile(indexPath, parts[0]);
    for (size_t i = 0; i < setFileNames.size(); ++i) {
        const QString path = dir.filePath(setFileNames[i]);
        if (static_cast<qsizetype>(i) + 1 < parts.size())
            writeFile(path, parts[static_cast<qsizetype>(i) + 1]);
        else
            QFile::remove(path);
    }

    DeclensionSets sets(3); // a previous load's sets, which every load discards first
    const LoadResult result = loadIndexFile(indexPath, sets);

    FUZZ_REQUIRE(sets.size() <= static_cast<size_t>(maxSets));
    int sum = 0;
    for (const DeclensionSet &set : sets) {
        checkSet(set);
        sum += set.wordCount();
    }

    const EntryWalk walk = walkEntries(indexPath);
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
            FUZZ_REQUIRE(!walk.failedInIndex || failure.number == failure_number::inputPastEnd);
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

    DeclensionSets again;
    const LoadResult second = loadIndexFile(indexPath, again);
    FUZZ_REQUIRE(sameFailure(result.failure, second.failure));
    FUZZ_REQUIRE(result.wordTotal == second.wordTotal);
    FUZZ_REQUIRE(again.size() == sets.size());
    for (size_t i = 0; i < sets.size(); ++i)
        FUZZ_REQUIRE(sameSet(sets[i], again[i]));
    return 0;
}
