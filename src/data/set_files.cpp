#include "data/set_files.h"

#include "data/load_diagnostics.h"
#include "data/load_failure.h"
#include "data/text_decoding.h"

#include <QFile>
#include <QFileInfo>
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

} // namespace

QString readExerciseText(const QString &path, const QString &shownName)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw LoadError(fileNotFound(shownName));
    if (!info.isFile())
        throw LoadError(pathFileAccessError(shownName));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError(pathFileAccessError(shownName));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw LoadError(pathFileAccessError(shownName));
    return decodeExerciseText(bytes);
}

Item readItem(ItemReader &reader, const QString &shownName, LoadDiagnostics *diagnostics)
{
    std::optional<Item> item = reader.next();
    if (!item)
        throw LoadError(inputPastEnd(shownName, reader.lineAtEnd()));
    if (diagnostics && item->quoted)
        diagnostics->quotedItems.push_back({shownName, item->line, item->text});
    return std::move(*item);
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

std::vector<WordEntry> readWordFile(const QString &path, const QString &shownName,
                                    LoadDiagnostics *diagnostics)
{
    ItemReader reader(readExerciseText(path, shownName));
    std::vector<WordEntry> words;
    while (!reader.atEnd()) {
        // Tested before the line is read: a 256th line fails whatever it holds.
        if (words.size() == DeclensionSet::maxWords)
            throw LoadError(overflow(shownName, reader.currentLine()));
        Item nominative = readItem(reader, shownName, diagnostics);
        if (nominative.text.startsWith(u'#'))
            break;
        QString stem = readItem(reader, shownName, diagnostics).text;
        const Item gender = readItem(reader, shownName, diagnostics);
        if (diagnostics)
            diagnostics->current.words.push_back({nominative.line, gender.text});
        words.push_back({std::move(nominative.text), std::move(stem), genderFromToken(gender.text)});
    }
    return words;
}

QString resolveSetFilePath(const QDir &indexFolder, const QString &written)
{
    QString path = written;
    path.replace(u'\\', u'/');
    return QDir::isAbsolutePath(path) ? path : indexFolder.filePath(path);
}

void loadDeclensionSet(const IndexLine &entry, const QDir &indexFolder, const QString &indexName,
                       DeclensionSets &sets, LoadDiagnostics *diagnostics)
{
    if (diagnostics)
        diagnostics->current = {entry, std::nullopt, {}};
    DeclensionSet set;
    set.endings = readEndingsFile(resolveSetFilePath(indexFolder, entry.endingsPath),
                                  entry.endingsPath, diagnostics);
    set.name = entry.name;
    set.words = readWordFile(resolveSetFilePath(indexFolder, entry.wordsPath), entry.wordsPath,
                             diagnostics);
    if (sets.size() == maxSets)
        throw LoadError(overflow(indexName, entry.line));
    sets.push_back(std::move(set));
    if (diagnostics)
        diagnostics->sets.push_back(std::exchange(diagnostics->current, {}));
}
