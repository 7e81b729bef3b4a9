#include "data/set_files.h"

#include "data/load_failure.h"
#include "data/text_decoding.h"

#include <QFile>
#include <QFileInfo>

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

Item readItem(ItemReader &reader, const QString &shownName)
{
    std::optional<Item> item = reader.next();
    if (!item)
        throw LoadError(inputPastEnd(shownName, reader.lineAtEnd()));
    return std::move(*item);
}

std::array<QString, 10> readEndingsFile(const QString &path, const QString &shownName)
{
    ItemReader reader(readExerciseText(path, shownName));
    std::array<QString, 10> endings;
    for (QString &ending : endings)
        ending = readItem(reader, shownName).text;
    return endings;
}

std::vector<WordEntry> readWordFile(const QString &path, const QString &shownName)
{
    ItemReader reader(readExerciseText(path, shownName));
    std::vector<WordEntry> words;
    while (!reader.atEnd()) {
        // Tested before the line is read: a 256th line fails whatever it holds.
        if (words.size() == DeclensionSet::maxWords)
            throw LoadError(overflow(shownName, reader.currentLine()));
        Item nominative = readItem(reader, shownName);
        if (nominative.text.startsWith(u'#'))
            break;
        QString stem = readItem(reader, shownName).text;
        const Item gender = readItem(reader, shownName);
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
                       DeclensionSets &sets)
{
    DeclensionSet set;
    set.endings =
        readEndingsFile(resolveSetFilePath(indexFolder, entry.endingsPath), entry.endingsPath);
    set.name = entry.name;
    set.words = readWordFile(resolveSetFilePath(indexFolder, entry.wordsPath), entry.wordsPath);
    if (sets.size() == maxSets)
        throw LoadError(overflow(indexName, entry.line));
    sets.push_back(std::move(set));
}
