#include "data/set_files.h"

#include "data/load_diagnostics.h"
#include "data/load_failure.h"
#include "data/set_file_lookup.h"
#include "data/text_decoding.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// The first item left in `reader` that holds any text.
std::optional<Item> firstNonEmptyItem(ItemReader &reader)
{
    while (std::optional<Item> item = reader.next()) {
        if (!item->text.isEmpty())
            return item;
    }
    return std::nullopt;
}

// readItem without a copy of the item's text.
ItemView readItemView(ItemReader &reader, const QString &shownName, LoadDiagnostics *diagnostics)
{
    std::optional<ItemView> item = reader.nextView();
    if (!item)
        throw LoadError(inputPastEnd(shownName, reader.lineAtEnd()));
    if (diagnostics && item->quoted)
        diagnostics->quotedItems.push_back({shownName, item->line, item->text.toString()});
    return *item;
}

// A path that names no file because a symbolic link on the way leads back to itself.
bool leadsInCircle(const QString &path)
{
    std::error_code error;
    static_cast<void>(std::filesystem::status(std::filesystem::path(path.toStdU16String()), error));
    return error == std::errc::too_many_symbolic_link_levels;
}

} // namespace

QString readExerciseText(const QString &path, const QString &shownName)
{
    // No system has a file name with a NUL in it (a UTF-16 index file gives such names).
    if (path.contains(QChar(0)))
        throw LoadError(fileNotFound(shownName));
    // One status lookup for a file that is there; the second only to name a failure.
    const QFileInfo info(path);
    if (!info.isFile()) {
        if (info.exists())
            throw LoadError(pathFileAccessError(shownName));
        throw LoadError(leadsInCircle(path) ? linkLoop(shownName) : fileNotFound(shownName));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError(pathFileAccessError(shownName));
    // Read in one piece where the size is known, but never past a bound: a file that claims to be
    // small and never ends (/proc/self/pagemap) must not eat the machine's memory.
    QByteArray bytes(std::min(info.size(), maxExerciseFileBytes) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxExerciseFileBytes)
                throw LoadError(pathFileAccessError(shownName));
            bytes.resize(std::min<qint64>(2 * filled, maxExerciseFileBytes + 1));
        }
        const qint64 got = file.read(bytes.data() + filled, bytes.size() - filled);
        if (got < 0)
            throw LoadError(pathFileAccessError(shownName));
        if (got == 0)
            break;
        filled += got;
    }
    bytes.resize(filled);
    return decodeExerciseText(bytes);
}

Item readItem(ItemReader &reader, const QString &shownName, LoadDiagnostics *diagnostics)
{
    const ItemView item = readItemView(reader, shownName, diagnostics);
    return Item{item.text.toString(), item.line, item.quoted};
}

std::array<QString, 10> readEndingsFile(const QString &path, const QString &shownName,
                                        LoadDiagnostics *diagnostics)
{
    ItemReader reader(readExerciseText(path, shownName));
    std::array<QString, 10> endings;
    for (QString &ending : endings)
        ending = readItem(reader, shownName, diagnostics).text;
    if (diagnostics)
        diagnostics->current.itemAfterEndings = firstNonEmptyItem(reader);
    return endings;
}

std::vector<WordEntry> RecycledWords::take()
{
    if (m_next == m_sets.size())
        return {};
    return std::move(m_sets[m_next++].words);
}

namespace {

// Writes `text` into `target`, in place where `target` owns enough room; a string still shared
// (with the open question's copy, say) is left to its other owner.
void assignText(QString &target, QStringView text)
{
    if (target.isDetached() && target.capacity() >= text.size()) {
        target.resize(text.size());
        std::copy(text.begin(), text.end(), target.begin());
    } else {
        target = text.toString();
    }
}

} // namespace

std::vector<WordEntry> readWordFile(const QString &path, const QString &shownName,
                                    LoadDiagnostics *diagnostics, RecycledWords *recycled)
{
    QString text = readExerciseText(path, shownName);
    std::vector<WordEntry> words = recycled ? recycled->take() : std::vector<WordEntry>();
    // Room for every entry the text can hold: each takes at least two commas and a line end.
    words.reserve(static_cast<std::size_t>(
        std::min<qsizetype>(text.size() / 3 + 1, DeclensionSet::maxWords)));
    ItemReader reader(std::move(text));
    std::size_t count = 0;
    while (!reader.atEnd()) {
        // Tested before the line is read: a 256th line fails whatever it holds.
        if (count == DeclensionSet::maxWords)
            throw LoadError(overflow(shownName, reader.currentLine()));
        const ItemView nominative = readItemView(reader, shownName, diagnostics);
        if (nominative.text.startsWith(u'#'))
            break;
        const ItemView stem = readItemView(reader, shownName, diagnostics);
        const ItemView gender = readItemView(reader, shownName, diagnostics);
        if (diagnostics)
            diagnostics->current.words.push_back({nominative.line, gender.text.toString()});
        if (count == words.size())
            words.emplace_back();
        WordEntry &word = words[count++];
        assignText(word.nominative, nominative.text);
        assignText(word.stem, stem.text);
        word.gender = genderFromToken(gender.text);
    }
    words.resize(count);
    return words;
}

QString resolveSetFilePath(const QDir &indexFolder, const QString &written)
{
    QString path = written;
    path.replace(u'\\', u'/');
    // Qt counts ":name" as absolute (its resource paths); on disk it is an ordinary file name.
    const bool absolute = !path.startsWith(u':') && QDir::isAbsolutePath(path);
    return absolute ? path : indexFolder.absolutePath() + u'/' + path;
}

namespace {

// Calls `read` with the path of the set file named `written`. A name not found as written is
// looked up as Windows would (set_file_lookup.h); a failure still names it as written. The exact
// path is tried first, so a course that names its files exactly costs no folder listing.
template <typename Read>
auto readSetFile(const QString &written, const QString &which, const IndexLine &entry,
                 const QDir &indexFolder, const QString &indexName, LoadDiagnostics *diagnostics,
                 Read read)
{
    // An empty name would name the index file's folder, and "(Datei )" would tell nobody which.
    if (written.isEmpty())
        throw LoadError(emptySetFileName(indexName, entry.line, which));
    try {
        return read(resolveSetFilePath(indexFolder, written));
    } catch (const LoadError &error) {
        if (error.failure().number != failure_number::fileNotFound)
            throw;
        const std::optional<FoundSetFile> found = findSetFile(indexFolder, written);
        if (!found)
            throw;
        if (diagnostics)
            diagnostics->inexactPaths.push_back({entry.line, written, found->path, found->match});
        return read(found->path);
    }
}

} // namespace

void loadDeclensionSet(const IndexLine &entry, const QDir &indexFolder, const QString &indexName,
                       DeclensionSets &sets, LoadDiagnostics *diagnostics, RecycledWords *recycled)
{
    using namespace Qt::StringLiterals;
    if (diagnostics)
        diagnostics->current = {entry, std::nullopt, {}};
    DeclensionSet set;
    set.endings = readSetFile(
        entry.endingsPath, u"Endungsdatei"_s, entry, indexFolder, indexName, diagnostics,
        [&](const QString &path) { return readEndingsFile(path, entry.endingsPath, diagnostics); });
    set.name = entry.name;
    set.words = readSetFile(entry.wordsPath, u"Wortdatei"_s, entry, indexFolder, indexName,
                            diagnostics, [&](const QString &path) {
                                return readWordFile(path, entry.wordsPath, diagnostics, recycled);
                            });
    if (sets.size() == maxSets)
        throw LoadError(overflow(indexName, entry.line));
    sets.push_back(std::move(set));
    if (diagnostics)
        diagnostics->sets.push_back(std::exchange(diagnostics->current, {}));
}
