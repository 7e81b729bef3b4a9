// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/course_reader.h"

#include "data/load_diagnostics.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The first item left in `reader` that holds any text.
std::optional<Item> firstNonEmptyItem(ItemReader &reader)
{
    while (std::optional<ItemView> item = reader.nextView()) {
        if (!item->bytes.isEmpty())
            return Item{reader.decode(item->bytes), item->line, item->quoted};
    }
    return std::nullopt;
}

} // namespace

CourseReader::CourseReader(const FileSource &files, const QString &indexPath,
                           LoadDiagnostics *diagnostics, LoadLimits limits)
    : m_files(files), m_indexPath(indexPath), m_diagnostics(diagnostics), m_limits(limits),
      m_bytesLeft(limits.loadBytes)
{
    const QFileInfo info(indexPath);
    m_indexName = info.fileName();
    m_indexFolder = info.absoluteDir();
    m_indexFolderPath = m_indexFolder.absolutePath();
}

QByteArray CourseReader::readBytes(const QString &path, const QString &shownName)
{
    // No system has a file name with a NUL in it (a UTF-16 index file gives such names).
    if (path.contains(QChar(0)))
        throw LoadError(fileNotFound(shownName));
    const bool loadBound = m_bytesLeft < m_limits.fileBytes;
    FileBytes file = m_files.read(path, loadBound ? m_bytesLeft : m_limits.fileBytes);
    switch (file.status) {
    case FileBytes::Status::Read:
        break;
    case FileBytes::Status::NotFound:
        throw LoadError(fileNotFound(shownName));
    case FileBytes::Status::Unreadable:
        throw LoadError(pathFileAccessError(shownName));
    case FileBytes::Status::LinkLoop:
        throw LoadError(linkLoop(shownName));
    case FileBytes::Status::TooLarge:
        // A file too large on its own keeps its access failure; only the failing path reads it
        // a second time to tell the two apart.
        if (!loadBound ||
            m_files.read(path, m_limits.fileBytes).status == FileBytes::Status::TooLarge)
            throw LoadError(pathFileAccessError(shownName));
        throw LoadError(loadBoundFailure(shownName));
    }
    m_bytesLeft -= file.bytes.size();
    return std::move(file.bytes);
}

LoadFailure CourseReader::loadBoundFailure(const QString &shownName) const
{
    // Too much for this load as a whole: named by the index line that asked for it.
    return m_entryLine > 0 ? overflow(m_indexName, m_entryLine) : overflow(shownName, 1);
}

void CourseReader::chargeAgain(qint64 bytes, const QString &shownName)
{
    // A file named again counts as if read again, so the bound is met where it would be.
    if (bytes > m_bytesLeft)
        throw LoadError(loadBoundFailure(shownName));
    m_bytesLeft -= bytes;
}

void CourseReader::failPastEnd(const ItemReader &reader, const QString &shownName)
{
    throw LoadError(inputPastEnd(shownName, reader.lineAtEnd()));
}

void CourseReader::noteQuoted(const ItemReader &reader, ItemView item, const QString &shownName)
{
    m_diagnostics->quotedItems.push_back({shownName, item.line, reader.decode(item.bytes)});
}

void CourseReader::failTooLong(int line, const QString &shownName) const
{
    throw LoadError(overflow(shownName, line));
}

// Inline, with the rare paths out of line: it runs for every item of a course.
Q_ALWAYS_INLINE ItemView CourseReader::readItem(ItemReader &reader, const QString &shownName)
{
    if (reader.atEnd()) [[unlikely]]
        failPastEnd(reader, shownName);
    const ItemView item = reader.read();
    if (m_diagnostics && item.quoted) [[unlikely]]
        noteQuoted(reader, item, shownName);
    return item;
}

Q_ALWAYS_INLINE void CourseReader::checkLength(const ItemReader &reader, ItemView item,
                                               const QString &shownName) const
{
    // No word is that long; a longer item would only make every command on it slow. An item
    // never has more characters than bytes, so only a long one need be counted.
    if (item.bytes.size() > m_limits.itemLength && reader.length(item.bytes) > m_limits.itemLength)
        [[unlikely]]
        failTooLong(item.line, shownName);
}

ItemReader CourseReader::readIndex()
{
    m_entryLine = 0;
    return ItemReader(readBytes(m_indexPath, m_indexName));
}

IndexLine CourseReader::readIndexLine(ItemReader &index)
{
    // The whole line is read before its lengths count, so a line cut short still reads past
    // the end.
    const ItemView endings = readItem(index, m_indexName);
    const ItemView name = readItem(index, m_indexName);
    const ItemView words = readItem(index, m_indexName);
    for (const ItemView &item : {endings, name, words})
        checkLength(index, item, m_indexName);
    return {index.decode(endings.bytes), index.decode(name.bytes), index.decode(words.bytes),
            endings.line};
}

QByteArray CourseReader::readSetFileBytes(const QString &written, const QString &which)
{
    // An empty name would name the index file's folder, and "(Datei )" would tell nobody which.
    if (written.isEmpty())
        throw LoadError(emptySetFileName(m_indexName, m_entryLine, which));
    try {
        return readBytes(resolveSetFilePath(m_indexFolderPath, written), written);
    } catch (const LoadError &error) {
        // A name not found as written is looked up as Windows would; a failure still names it
        // as written. The exact path comes first, so exact names cost no folder listing.
        if (error.failure().number != failure_number::fileNotFound)
            throw;
        const std::optional<FoundSetFile> found = m_files.findInexact(m_indexFolder, written);
        if (!found)
            throw;
        if (m_diagnostics)
            m_diagnostics->inexactPaths.push_back(
                {m_entryLine, written, found->path, found->match});
        return readBytes(found->path, written);
    }
}

template <typename Parse, typename Recall>
auto CourseReader::readSetFile(QHash<QString, Read> &done, const QString &written,
                               const QString &which, Parse parse, Recall recall)
    -> decltype(parse(std::declval<ItemReader &>()))
{
    // Diagnostics note what each reading saw, so with them every naming reads its file.
    const bool remember = !m_diagnostics && m_recallFrom;
    if (remember) {
        // A list shortened since is not recalled from.
        if (const auto read = done.constFind(written);
            read != done.cend() && read->set < m_recallFrom->size()) {
            chargeAgain(read->bytes, written);
            return recall((*m_recallFrom)[read->set]);
        }
    }
    QByteArray fileBytes = readSetFileBytes(written, which);
    const qint64 bytes = fileBytes.size();
    ItemReader reader(std::move(fileBytes));
    auto content = parse(reader);
    // The set being read is appended next; a failure before that ends the load.
    if (remember)
        done.insert(written, {m_recallFrom->size(), bytes});
    return content;
}

std::array<QString, 10> CourseReader::readEndingsFile(const QString &written)
{
    return readSetFile(
        m_endingsRead, written, u"Endungsdatei"_s,
        [&](ItemReader &reader) { return readEndings(reader, written); },
        [](const DeclensionSet &set) { return set.endings; });
}

WordList CourseReader::readWordFile(const QString &written)
{
    return readSetFile(
        m_wordsRead, written, u"Wortdatei"_s,
        [&](ItemReader &reader) { return readWords(reader, written); },
        [](const DeclensionSet &set) { return set.words; });
}

std::array<QString, 10> CourseReader::readEndings(ItemReader &reader, const QString &written)
{
    // All ten are read before their lengths count, so a file of fewer items reads past the end.
    std::array<ItemView, 10> items;
    for (ItemView &item : items)
        item = readItem(reader, written);
    std::array<QString, 10> endings;
    for (std::size_t k = 0; k < items.size(); ++k) {
        checkLength(reader, items[k], written);
        endings[k] = reader.decode(items[k].bytes);
    }
    if (m_diagnostics)
        m_diagnostics->current.itemAfterEndings = firstNonEmptyItem(reader);
    return endings;
}

WordList CourseReader::readWords(ItemReader &reader, const QString &written)
{
    // The list keeps the reader's bytes and where each entry starts in them.
    std::array<quint32, DeclensionSet::maxWords> starts;
    std::size_t count = 0;
    qsizetype end = 0;
    while (!reader.atEnd()) {
        // Tested before the line is read: a 256th line fails whatever it holds.
        if (count == DeclensionSet::maxWords)
            throw LoadError(overflow(written, reader.currentLine()));
        const qsizetype start = reader.position();
        // Most entries are three plain words on their line, read at once; any other item by item.
        ItemView nominative;
        ItemView stem;
        ItemView gender;
        const bool plain = reader.readPlain(nominative, stem, gender);
        if (!plain)
            nominative = readItem(reader, written);
        if (nominative.bytes.startsWith('#'))
            break; // a long comment line is no word
        if (!plain) {
            stem = readItem(reader, written);
            gender = readItem(reader, written);
        }
        // As in the index: an entry cut short reads past the end, whatever its lengths.
        checkLength(reader, nominative, written);
        checkLength(reader, stem, written);
        checkLength(reader, gender, written);
        if (m_diagnostics)
            m_diagnostics->current.words.push_back({nominative.line, reader.decode(gender.bytes)});
        starts[count++] = static_cast<quint32>(start);
        end = reader.position();
    }
    return WordList(reader.bytes(), reader.encoding(), std::span(starts.data(), count), end);
}

DeclensionSet CourseReader::readSet(const IndexLine &entry)
{
    m_entryLine = entry.line;
    if (m_diagnostics)
        m_diagnostics->current = {entry, std::nullopt, {}};
    DeclensionSet set;
    set.endings = readEndingsFile(entry.endingsPath);
    set.name = entry.name;
    set.words = readWordFile(entry.wordsPath);
    return set;
}

void CourseReader::loadDeclensionSet(const IndexLine &entry, DeclensionSets &sets)
{
    // What is recalled names sets of this list by their place in it.
    if (m_recallList != &sets) {
        m_endingsRead.clear();
        m_wordsRead.clear();
        m_recallList = &sets;
    }
    m_recallFrom = &sets;
    const std::size_t place = sets.size();
    // A set that is not appended leaves nothing to recall at its place.
    const auto alone = qScopeGuard([this, place] {
        if (m_recallFrom->size() == place) {
            const auto atPlace = [place](const auto &read) { return read.value().set >= place; };
            m_endingsRead.removeIf(atPlace);
            m_wordsRead.removeIf(atPlace);
        }
        m_recallFrom = nullptr;
    });
    DeclensionSet set = readSet(entry);
    if (sets.size() == maxSets)
        throw LoadError(overflow(m_indexName, entry.line));
    sets.push_back(std::move(set));
    if (m_diagnostics)
        m_diagnostics->sets.push_back(std::exchange(m_diagnostics->current, {}));
}

LoadResult CourseReader::load(DeclensionSets &sets)
{
    // The previous sets are gone from here on, whatever happens later.
    sets.clear();
    m_endingsRead.clear();
    m_wordsRead.clear();
    if (m_diagnostics)
        *m_diagnostics = {};
    try {
        ItemReader index = readIndex();
        // Room for every line the text can hold: each takes at least two commas and a line end.
        sets.reserve(
            static_cast<std::size_t>(std::min<qsizetype>(index.bytes().size() / 3 + 1, maxSets)));
        while (!index.atEnd())
            loadDeclensionSet(readIndexLine(index), sets);
        int total = 0;
        for (const DeclensionSet &set : sets)
            total += set.wordCount();
        if (total > std::numeric_limits<qint16>::max())
            return {overflow(m_indexName), 0};
        return {std::nullopt, total};
    } catch (const LoadError &error) {
        return {error.failure(), 0};
    }
}

} // namespace beugung
