// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_file_warnings.h"

#include "course_files.h"

#include "data/text_decoding.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString warning(const QString &text, const QString &file, int line)
{
    return u"Warnung: "_s + text + u" (Datei "_s + file + u", Zeile "_s + QString::number(line) +
           u')';
}

QString inexactPathText(const QDir &indexFolder, const LoadDiagnostics::InexactPath &path)
{
    const QString found = quotedText(indexFolder.relativeFilePath(path.found));
    if (path.match == SetFileMatch::byCase)
        return quotedText(path.written) + u" gibt es nicht genau so; der Trainer nimmt "_s + found +
               u", das sich nur in Groß- und Kleinschreibung unterscheidet"_s;
    return quotedText(path.written) +
           u" ist ein Windows-Pfad, den es hier nicht gibt; der Trainer nimmt die Datei gleichen "
           u"Namens im Ordner der Index-Datei, "_s +
           found;
}

void addEncodingProblem(const QString &path, const QString &shownName, QStringList &warnings)
{
    if (const std::optional<QByteArray> bytes = readCourseFile(path)) {
        if (const QString problem = encodingProblem(shownName, *bytes); !problem.isEmpty())
            warnings.append(warning(problem, shownName, 1));
    }
}

// A file separated by semicolons may still load (a word file of 3, 6, ... lines), with every
// line taken as one item.
void addSemicolons(const QString &text, const QString &written, QStringList &warnings)
{
    if (const std::optional<Item> item = firstItemWithSemicolon(itemsOf(text)))
        warnings.append(warning(semicolonProblem(written, *item), written, item->line));
}

// Every empty line up to the last entry's first line was read as an item of some entry.
void addInnerBlankLines(const QString &text, const LoadDiagnostics::SetSource &source,
                        QStringList &warnings)
{
    if (source.words.empty())
        return;
    const QStringList lines = courseLines(text);
    const int lastEntry = source.words.back().line;
    for (int line = 1; line <= lastEntry && line <= lines.size(); ++line) {
        if (isBlankLine(lines[line - 1]))
            warnings.append(warning(
                u"Leere Zeile mitten in der Wortdatei; der Trainer liest sie als Eintrag, so "
                u"verrutschen die folgenden"_s,
                source.entry.wordsPath, line));
    }
}

} // namespace

QStringList courseFileWarnings(const QString &indexPath, const DeclensionSets &sets,
                               const LoadDiagnostics &diagnostics, bool loadFailed)
{
    const QFileInfo index(indexPath);
    const QDir indexFolder = index.absoluteDir();
    QStringList warnings;
    for (const LoadDiagnostics::InexactPath &path : diagnostics.inexactPaths) {
        const QString text =
            warning(inexactPathText(indexFolder, path), index.fileName(), path.line);
        if (!warnings.contains(text))
            warnings.append(text);
    }
    if (!loadFailed)
        addEncodingProblem(indexPath, index.fileName(), warnings);
    QStringList seenFiles; // sets that share a file would say the same twice
    for (std::size_t i = 0; i < sets.size() && i < diagnostics.sets.size(); ++i) {
        const LoadDiagnostics::SetSource &source = diagnostics.sets[i];
        for (const QString &written : {source.entry.endingsPath, source.entry.wordsPath}) {
            if (seenFiles.contains(written))
                continue;
            seenFiles.append(written);
            const std::optional<QByteArray> bytes =
                readCourseFile(setFileReadPath(indexFolder, written, diagnostics));
            if (!bytes)
                continue;
            if (const QString problem = encodingProblem(written, *bytes); !problem.isEmpty()) {
                warnings.append(warning(problem, written, 1));
                continue; // its text is garbage: nothing more to say about it
            }
            const QString text = decodeExerciseText(*bytes);
            addSemicolons(text, written, warnings);
            if (written == source.entry.wordsPath)
                addInnerBlankLines(text, source, warnings);
        }
    }
    return warnings;
}
