// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_file_warnings.h"

#include "tools/shared/course_text.h"

#include "course_files.h"

#include "data/native_file_name.h"
#include "data/text_decoding.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Turns what loading a course recorded, and a second look at its files, into German warnings and
// into causes kept per file. checkCourseFiles() first reports the paths that matched only
// inexactly, then the index file's encoding, then passes the endings and word file of each loaded
// set to a FileChecker, and last those of the set in which loading failed. The FileChecker decodes
// a file, splits it into items and looks for what shifts the entries: commas at line ends, lines
// with incomplete entries, blank lines. Both write into one CourseFileCheck, so warnings appear in
// the order of these steps.
QString warning(const QString &text, const QString &file, int line)
{
    return u"Warnung: "_s + text + u" (Datei "_s + file + u", Zeile "_s + QString::number(line) +
           u')';
}

// How to unpack a course again so that its names come out as they were; said once per way.
QString unzipAdvice(SetFileMatch match)
{
    // LC_ALL, as LANG gives way to any LC_ALL or LC_CTYPE set; C.UTF-8 is on every Linux.
    if (match == SetFileMatch::byUnzipEscapes)
        return u"So schreibt unzip Umlaute, wenn die Spracheinstellung kein UTF-8 ist. Besser den "
               u"Kurs neu entpacken, in einer UTF-8-Umgebung („LC_ALL=C.UTF-8 unzip KURS.zip“) "
               u"oder mit „python3 -m zipfile -e KURS.zip ZIELORDNER“."_s;
    // Python first: Debian's unzip has no -O. 7-Zip writes UTF-8 names only with cu=on; by
    // default it writes the DOS code page as Explorer does.
    return u"Das Zip-Archiv hat die Namen in der DOS-Codepage 437/850 ohne UTF-8-Kennzeichen "
           u"gespeichert (wie der Windows-Explorer), und das Entpackprogramm hat sie nicht in "
           u"UTF-8 umgewandelt. Besser den Kurs neu entpacken, mit „python3 -m zipfile -e KURS.zip "
           u"ZIELORDNER“ (oder mit „unzip -O CP437 KURS.zip“, wo unzip die Option -O kennt), oder "
           u"ihn mit einem Programm packen, das UTF-8-Namen schreibt (in 7-Zip mit dem Parameter "
           u"„cu=on“)."_s;
}

// The caller sets `advise` for the first path of each way of unpacking; it has no effect on the
// other two kinds of match, which return before the advice is added.
QString inexactPathText(const QDir &indexFolder, const LoadDiagnostics::InexactPath &path,
                        bool advise)
{
    const QString found = quoted(shownFileName(indexFolder.relativeFilePath(path.found)));
    switch (path.match) {
    case SetFileMatch::byCase:
        return quoted(path.written) + u" gibt es nicht genau so; der Trainer nimmt "_s + found +
               u", das sich nur in Groß- und Kleinschreibung unterscheidet"_s;
    case SetFileMatch::byFileName:
        return quoted(path.written) +
               u" ist ein Windows-Pfad, den es hier nicht gibt; der Trainer nimmt die Datei "
               u"gleichen Namens im Ordner der Index-Datei, "_s +
               found;
    case SetFileMatch::byUnzipEscapes:
    case SetFileMatch::byUnzipCodePage:
        break;
    }
    return quoted(path.written) + u" steht auf der Platte als "_s + found +
           u": das Entpacken hat die Namen verändert; der Trainer nimmt diese Datei."_s +
           (advise ? u' ' + unzipAdvice(path.match) : QString());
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
void addSemicolons(const std::vector<Item> &items, const QString &written, QStringList &warnings)
{
    // Only the first item with a semicolon is reported, so a file separated by them throughout
    // gets one warning, not one per line.
    if (const std::optional<Item> item = firstItemWithSemicolon(items))
        warnings.append(warning(semicolonProblem(written, *item), written, item->line));
}

// Every empty line up to the last entry's first line was read as an item of some entry.
std::optional<int> addInnerBlankLines(const QStringList &lines,
                                      const LoadDiagnostics::SetSource &source,
                                      QStringList &warnings)
{
    if (source.words.empty())
        return std::nullopt;
    std::optional<int> first;
    const int lastEntry = source.words.back().line;
    for (int line = 1; line <= lastEntry && line <= lines.size(); ++line) {
        if (isBlankLine(lines[line - 1])) {
            warnings.append(warning(
                u"Leere Zeile mitten in der Wortdatei; der Trainer liest sie als Eintrag, so "
                u"verrutschen die folgenden"_s,
                source.entry.wordsPath, line));
            first = first.value_or(line);
        }
    }
    return first;
}

// The first line, among the first `read` items, whose items are no whole entries of three, and
// how many items it holds.
std::optional<std::pair<int, qsizetype>> firstIncompleteLine(const std::vector<Item> &items,
                                                             qsizetype read)
{
    const auto end = items.begin() + std::min<qsizetype>(read, qsizetype(items.size()));
    for (auto first = items.begin(); first != end;) {
        const auto last =
            std::find_if(first, end, [&](const Item &item) { return item.line != first->line; });
        if (const auto count = std::distance(first, last); count % 3 != 0)
            return std::pair(first->line, qsizetype(count));
        first = last;
    }
    return std::nullopt;
}

// Checks set files one at a time and adds to the CourseFileCheck it was given. It holds references
// only, so the folder, the diagnostics and the result must outlive it.
class FileChecker {
public:
    FileChecker(const QDir &indexFolder, const LoadDiagnostics &diagnostics, CourseFileCheck &check)
        : m_indexFolder(indexFolder), m_diagnostics(diagnostics), m_check(check)
    {
    }

    // One set file; `failing` for the files of the set a failure struck in.
    void check(const QString &written, FileRole role, const LoadDiagnostics::SetSource &source,
               bool failing)
    {
        if (m_seen.contains(written)) // sets that share a file would say the same twice
            return;
        m_seen.insert(written);
        const std::optional<QByteArray> bytes =
            readCourseFile(setFileReadPath(m_indexFolder, written, m_diagnostics));
        if (!bytes)
            return;
        if (const QString problem = encodingProblem(written, *bytes); !problem.isEmpty()) {
            if (!failing)
                m_check.warnings.append(warning(problem, written, 1));
            // Lines count from 1, so the 0 points at no line. The second value is false for a
            // failing file, whose warning is left out above.
            m_check.causes.insert(written, {0, !failing});
            return; // its text is garbage: nothing more to say about it
        }
        const QString text = decodeExerciseText(*bytes);
        const std::vector<Item> items = itemsOf(text);
        const qsizetype read = itemsRead(items, role);
        // Stays empty for endings. A comma at a line end is therefore enough for a warning there,
        // while in a word file it counts only if entries have shifted as well.
        const std::optional<int> shifted =
            role == FileRole::endings ? std::nullopt : firstShiftedEntry(items, read);
        const std::vector<int> commas = linesEndingInComma(items, read, role);
        QStringList said;
        std::optional<int> cause;
        if (!commas.empty() && (role == FileRole::endings || shifted)) {
            said.append(warning(commaProblem(commas), written, commas.front()));
            cause = commas.front();
        } else if (shifted) {
            // Reached only when commas do not explain the shift. If every line read holds whole
            // entries, no cause is set here and nothing is said.
            const std::optional<std::pair<int, qsizetype>> incomplete =
                firstIncompleteLine(items, read);
            const QStringList lines = courseLines(text);
            if (incomplete) {
                cause = incomplete->first;
                // An empty line has its own warning below.
                if (*cause > lines.size() || !isBlankLine(lines[*cause - 1]))
                    said.append(warning(
                        itemCountProblem(std::vector<Item>(items.begin(), items.begin() + read),
                                         role) +
                            (incomplete->second < 3
                                 ? u" Der Trainer nimmt das Fehlende aus der nächsten Zeile, so "
                                   u"verrutschen alle folgenden Einträge."_s
                                 : QString()),
                        written, *cause));
            }
        }
        // Stored for a failing file too, before the return below drops the warnings gathered in
        // `said`.
        if (cause)
            m_check.causes.insert(written, {*cause, !failing});
        if (failing)
            return; // the failure's explanation names what is wrong in it
        addSemicolons(items, written, m_check.warnings);
        m_check.warnings += said;
        if (role == FileRole::words) {
            // All inner blank lines are warned about, but the first becomes the cause only if the
            // checks above found none.
            if (const std::optional<int> blank =
                    addInnerBlankLines(courseLines(text), source, m_check.warnings);
                blank && !cause)
                m_check.causes.insert(written, {*blank, true});
        }
    }

private:
    const QDir &m_indexFolder;
    const LoadDiagnostics &m_diagnostics;
    CourseFileCheck &m_check;
    // Holds paths as the index writes them, so one file written in two ways is checked twice.
    QSet<QString> m_seen;
};

} // namespace

CourseFileCheck checkCourseFiles(const QString &indexPath, const DeclensionSets &sets,
                                 const LoadDiagnostics &diagnostics, bool loadFailed)
{
    const QFileInfo index(indexPath);
    const QDir indexFolder = index.absoluteDir();
    CourseFileCheck check;
    QSet<SetFileMatch> advised;
    for (const LoadDiagnostics::InexactPath &path : diagnostics.inexactPaths) {
        const bool unzipped = path.match == SetFileMatch::byUnzipEscapes ||
                              path.match == SetFileMatch::byUnzipCodePage;
        // Of three different paths garbled in the same way, the first carries the long advice and
        // the other two only the finding.
        const bool advise = unzipped && !advised.contains(path.match);
        const QString text =
            warning(inexactPathText(indexFolder, path, advise), index.fileName(), path.line);
        if (!check.warnings.contains(text)) {
            check.warnings.append(text);
            if (advise)
                advised.insert(path.match);
        }
    }
    if (!loadFailed)
        addEncodingProblem(indexPath, index.fileName(), check.warnings);
    FileChecker files(indexFolder, diagnostics, check);
    // Stops at the shorter of the two lists, so a source without a loaded set is not checked here.
    for (std::size_t i = 0; i < sets.size() && i < diagnostics.sets.size(); ++i) {
        const LoadDiagnostics::SetSource &source = diagnostics.sets[i];
        files.check(source.entry.endingsPath, FileRole::endings, source, false);
        files.check(source.entry.wordsPath, FileRole::words, source, false);
    }
    // Comes after the loaded sets on purpose or not, the order matters: a file shared with one of
    // them has been seen by then and keeps that check's warnings and cause.
    if (loadFailed && diagnostics.current.entry.line > 0) {
        const LoadDiagnostics::SetSource &source = diagnostics.current;
        files.check(source.entry.endingsPath, FileRole::endings, source, true);
        files.check(source.entry.wordsPath, FileRole::words, source, true);
    }
    return check;
}

} // namespace beugung
