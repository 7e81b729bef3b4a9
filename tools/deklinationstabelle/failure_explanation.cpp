// SPDX-License-Identifier: GPL-3.0-or-later
#include "failure_explanation.h"

#include "course_files.h"
#include "tools/shared/course_text.h"

#include "data/item_reader.h"
#include "data/native_file_name.h"
#include "data/set_file_lookup.h"
#include "data/set_files.h"
#include "data/text_decoding.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

using Role = FileRole;

// The file a failure names, as the index file wrote it, and where it is on disk.
struct FailingFile {
    Role role = Role::index;
    // For a set file this is the index entry's own spelling, folders and backslashes included; for
    // the index itself it is the bare file name.
    QString written;
    // Used to open or inspect the file; messages quote the written name instead, so the reader can
    // find it again in the index.
    QString path;
    int line = 0; // 0 when the failure names no line
};

// The line number after "(Datei NAME, Zeile " in `description`, or 0.
int lineAfter(const QString &description, const QString &name)
{
    // The whole phrase is searched for, name included, so a number elsewhere in the text is not
    // taken for the line: "(Datei a.txt, Zeile 12)" with the name "a.txt" gives 12.
    const QString prefix = u"(Datei "_s + name + u", Zeile "_s;
    const qsizetype at = description.indexOf(prefix);
    if (at < 0)
        return 0;
    // Takes the run of digits right after the prefix; if there is none, the slice is empty and
    // toInt gives 0, the same answer as for a text without the phrase.
    qsizetype end = at + prefix.size();
    while (end < description.size() && description[end].isDigit())
        ++end;
    return description.sliced(at + prefix.size(), end - at - prefix.size()).toInt();
}

// Tells whether the failure text points at this file, in either form: with a closing bracket right
// after the name, or with a comma and more details.
bool names(const QString &description, const QString &name)
{
    // The character after the name is part of the test, so "a.txt" is not found in "(Datei
    // a.txt.bak)", where a longer name merely begins the same way.
    const QString prefix = u"(Datei "_s + name;
    return description.contains(prefix + u')') || description.contains(prefix + u", "_s);
}

// Works out from the failure text and the index entry being loaded which of three files is to
// blame: the index, the endings file or the words file. Gives nullopt when the text names none of
// them, and the caller then offers no explanation.
std::optional<FailingFile> failingFile(const QString &indexPath, const LoadFailure &failure,
                                       const LoadDiagnostics &diagnostics)
{
    const QFileInfo index(indexPath);
    const QString &description = failure.description;
    const IndexLine &entry = diagnostics.current.entry;
    // A set is being read only between its index line and its append: otherwise the index failed.
    if (entry.line > 0 && !names(description, index.fileName())) {
        // An entry may give the same name for both files, and then both tests succeed. The endings
        // role wins that tie, except for an overflow, which goes to the words file because the
        // explanation counts its vocabulary entries.
        const bool words =
            names(description, entry.wordsPath) &&
            !(names(description, entry.endingsPath) && failure.number != failure_number::overflow);
        if (!words && !names(description, entry.endingsPath))
            return std::nullopt;
        const QString &written = words ? entry.wordsPath : entry.endingsPath;
        // The path comes from the lookup with the load's diagnostics rather than from joining
        // folder and name, since the file read may be spelled differently on disk than in the
        // index.
        return FailingFile{words ? Role::words : Role::endings, written,
                           setFileReadPath(index.absoluteDir(), written, diagnostics),
                           lineAfter(description, written)};
    }
    // Reached when no entry was being read or when the text names the index even though one was.
    if (!names(description, index.fileName()))
        return std::nullopt;
    return FailingFile{Role::index, index.fileName(), index.absoluteFilePath(),
                       lineAfter(description, index.fileName())};
}

// --- not found ---------------------------------------------------------------------------------

// Case and accents folded away, once with the accents dropped (ö -> o) and once spelled out as
// German writes them without umlauts (ö -> oe), so "Wörter" meets both "Worter" and "Woerter".
QSet<QString> similarityKeys(const QString &name)
{
    const QString folded = name.toCaseFolded();
    QString plain;
    // Decomposition splits an accented letter into its base letter and a combining mark, so
    // leaving out the marks keeps "o" from "ö".
    for (const QChar c : folded.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    }
    QString spelled = folded;
    // Works on the case-folded name, so the lower-case umlauts are enough: "Ö" has already become
    // "ö" here.
    spelled.replace(u"ä"_s, u"ae"_s).replace(u"ö"_s, u"oe"_s).replace(u"ü"_s, u"ue"_s);
    spelled.replace(u"ß"_s, u"ss"_s);
    // A name without accents gives the same string twice, and the set then holds a single key.
    return {plain, spelled};
}

QString withoutExtension(const QString &name)
{
    // Cuts at the last dot only, so "a.txt.txt" becomes "a.txt". A dot in first place is kept as
    // part of the name: ".txt" stays whole instead of turning into an empty stem that would match
    // other empty stems.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.first(dot) : name;
}

// Alike in all but case, accents and an extension: another one, a missing one, or a doubled one
// ("a.txt.txt", from Windows hiding the extension that was typed).
bool similar(const QString &a, const QString &b)
{
    // Two names are alike as soon as they share one key, so it does not matter which of them
    // writes the umlaut and which replaces it.
    const QSet<QString> keysA = similarityKeys(a);
    const QSet<QString> keysB = similarityKeys(b);
    const QSet<QString> stemKeysA = similarityKeys(withoutExtension(a));
    const QSet<QString> stemKeysB = similarityKeys(withoutExtension(b));
    // Full against full covers case and accents, stem against stem another extension ("a.txt" and
    // "a.csv"). The two crossed tests cover an extension on one side only: the stem of "a.txt.txt"
    // is "a.txt", which meets the full name "a.txt".
    return keysA.intersects(keysB) || stemKeysA.intersects(stemKeysB) ||
           stemKeysA.intersects(keysB) || keysA.intersects(stemKeysB);
}

QString quotedList(const QStringList &names)
{
    // Keeps the message readable in a large folder: of eleven names, eight are listed and " und 3
    // weitere" follows.
    constexpr qsizetype shown = 8;
    QStringList quotedNames;
    for (const QString &name : names.first(std::min(names.size(), shown)))
        quotedNames.append(quoted(shownFileName(name)));
    QString list = quotedNames.join(u", "_s);
    if (names.size() > shown)
        list += u" und "_s + QString::number(names.size() - shown) + u" weitere"_s;
    return list;
}

QString folderName(const QDir &indexFolder, const QString &folder)
{
    // The index file's own folder comes out as "." and gets a phrase of its own; any other folder
    // is shown relative to it.
    const QString relative = indexFolder.relativeFilePath(folder);
    if (relative == u"."_s || relative.isEmpty())
        return u"im Ordner der Index-Datei"_s;
    return u"im Ordner "_s + quoted(shownFileName(relative));
}

// The names in `folder` that differ from `name` only in case, accents or extension. `where` says
// which folder that is, `writer` who wrote the name.
QString similarNames(const QString &folder, const QString &where, const QString &name,
                     const QString &writer)
{
    const QDir dir(folder);
    // Names that differ only in case come first, because with two or more of them the load had
    // candidates but no way to choose. Suggesting similar names would hide that cause.
    const QStringList caseTwins = namesIgnoringCase(dir, name);
    if (caseTwins.size() > 1)
        return u"Mehrere Dateien "_s + where +
               u" unterscheiden sich nur in Groß- und "
               u"Kleinschreibung: "_s +
               quotedList(caseTwins) +
               u"; darum nimmt der Trainer keine davon, bitte den Namen "_s + writer +
               u" genau so schreiben wie eine davon."_s;
    QStringList alike;
    for (const QString &entry : folderEntries(folder)) {
        // A name unzipping rewrote is alike when the name it had is.
        const std::vector<NameBeforeUnzipping> before = namesBeforeUnzipping(entry);
        if (similar(entry, name) ||
            std::any_of(before.begin(), before.end(),
                        [&](const NameBeforeUnzipping &b) { return similar(b.name, name); }))
            alike.append(entry);
    }
    // The phrase in `where` opens the sentence here, so its first letter is raised; first(1) needs
    // it to be non-empty, as the phrases passed in by the callers are.
    if (alike.isEmpty())
        return where.first(1).toUpper() + where.sliced(1) +
               u" gibt es keine Datei dieses oder ähnlichen Namens; fehlt sie in der Kopie des "
               u"Kurses?"_s;
    return u"Ähnliche Namen "_s + where + u": "_s + quotedList(alike) + u"; bitte den Namen "_s +
           writer + u" genau so schreiben wie die gemeinte Datei (auch Umlaute und Endung)."_s;
}

// The folders beside where `writtenFolder` (with "/" between folders) should be that the lookup
// could take for its last name: in another case, or as unzipping rewrote it.
QStringList folderTwins(const QDir &indexFolder, const QString &writtenFolder)
{
    // Splits off the last folder name: "a/b/c" gives the parent "a/b" and the name "c", while a
    // plain "c" gives an empty parent, meaning the index file's folder.
    const QString parentWritten = writtenFolder.section(u'/', 0, -2);
    const QString last = writtenFolder.section(u'/', -1);
    QString parent = indexFolder.absolutePath();
    if (!parentWritten.isEmpty()) {
        // The parent is tried as written first and only then through the tolerant lookup. If
        // neither finds it, there is nowhere to look for twins and the list stays empty.
        parent = resolveSetFilePath(indexFolder, parentWritten);
        if (!isFolder(parent)) {
            const std::optional<FoundSetFile> found = findSetFile(indexFolder, parentWritten);
            if (!found)
                return {};
            parent = found->path;
        }
    }
    QStringList twins;
    for (const QString &entry : folderEntries(parent)) {
        const std::vector<NameBeforeUnzipping> before = namesBeforeUnzipping(entry);
        const auto fits = [&](const QString &name) {
            return name.compare(last, Qt::CaseInsensitive) == 0;
        };
        // The name tests come before isFolder, so the disk is asked only about entries whose name
        // fits; a plain file with a fitting name is left out.
        if ((fits(entry) ||
             std::any_of(before.begin(), before.end(),
                         [&](const NameBeforeUnzipping &b) { return fits(b.name); })) &&
            isFolder(parent + u'/' + entry))
            twins.append(entry);
    }
    return twins;
}

// Narrows the search step by step: first the index itself, then drive or server paths, then the
// folder, and last the file name within a folder that does exist. Each step answers only when the
// ones before it do not apply.
QString notFoundExplanation(const QString &indexPath, const FailingFile &file)
{
    const QDir indexFolder = QFileInfo(indexPath).absoluteDir();
    // The index name was given in the call and not in a file, so the advice has to point there.
    if (file.role == Role::index)
        return similarNames(indexFolder.absolutePath(), u"im selben Ordner"_s, file.written,
                            u"beim Aufruf"_s);
    const QString inIndex = u"in der Index-Datei"_s;
    // Such a path has no folder that could be checked here, so only its last part is compared,
    // with the names in the index file's folder.
    if (isWindowsOnlyPath(file.written)) {
        const QString name = windowsFileName(file.written);
        return quoted(file.written) +
               u" ist ein Windows-Pfad mit Laufwerk oder Server, den es hier nicht gibt; der "
               u"Trainer sucht die Datei dann "_s +
               folderName(indexFolder, indexFolder.absolutePath()) + u", doch dort fehlt "_s +
               quoted(name) + u". "_s +
               similarNames(indexFolder.absolutePath(),
                            folderName(indexFolder, indexFolder.absolutePath()), name, inIndex);
    }
    const QFileInfo info(file.path);
    QString written = file.written;
    // Backslashes become slashes before the path is split, so "a\b.txt" gives the folder "a" just
    // as "a/b.txt" does.
    written.replace(u'\\', u'/');
    const QString writtenFolder = written.section(u'/', 0, -2);
    QString folder = QDir::cleanPath(info.absolutePath());
    if (!isFolder(folder) && !writtenFolder.isEmpty()) {
        // The load looked the folder up without regard to case too.
        if (const std::optional<FoundSetFile> found = findSetFile(indexFolder, writtenFolder))
            folder = found->path;
    }
    // Still no folder, even after the tolerant lookup. Several twins mean the name was ambiguous,
    // which calls for other advice than a folder that is not there at all.
    if (!isFolder(folder)) {
        const QStringList twins = folderTwins(indexFolder, writtenFolder);
        if (twins.size() > 1)
            return u"Den Ordner "_s + quoted(writtenFolder) +
                   u" gibt es nicht genau so, und mehrere Ordner kommen dafür in Frage (in "
                   u"anderer Groß- und Kleinschreibung oder beim Entpacken verändert): "_s +
                   quotedList(twins) +
                   u"; darum nimmt der Trainer keinen davon. Bitte nur einen davon behalten."_s;
        return u"Den Ordner "_s + quoted(writtenFolder) +
               u" gibt es nicht, auch nicht in anderer Groß- und Kleinschreibung oder so, wie ihn "
               u"ein Entpackprogramm umbenennt. Bitte den Pfad in der Index-Datei prüfen."_s;
    }
    // The folder is settled by now, so the cause lies in the last name; info.fileName() leaves out
    // the folders that similarNames is told about separately.
    return similarNames(folder, folderName(indexFolder, folder), info.fileName(), inIndex);
}

// --- cannot be read ------------------------------------------------------------------------------

// Lines that end in a comma (a spreadsheet's export) shift every later item: several are one
// cause, said once; a single one is said with the line's items.
QString commaAtLineEndExplanation(const std::vector<Item> &items, Role role)
{
    const std::vector<int> commas = linesEndingInComma(items, qsizetype(items.size()), role);
    if (commas.size() > 1)
        return commaProblem(commas);
    return itemCountProblem(items, role);
}

// Sorts the access failures by cause. The two recognised from the failure text come first, since
// they cannot be told from the file's properties; the others follow from asking the disk about the
// path.
QString accessExplanation(const FailingFile &file, const LoadFailure &failure,
                          const QString &indexText)
{
    // An empty name in the index: the line number counts lines of the index, and the causes go
    // from a blank line through a comma at a line's end to a name left out within the line. The
    // first two shift later items, so the line named here may only be where the shift showed.
    if (failure.description.contains(u": Name der "_s)) {
        const QStringList indexLines = courseLines(indexText);
        const QString which = failure.description.contains(u"Wortdatei"_s) ? u"die Wortdatei"_s
                                                                           : u"die Endungsdatei"_s;
        const QString line = QString::number(file.line);
        if (file.line >= 1 && file.line <= indexLines.size() &&
            isBlankLine(indexLines[file.line - 1]))
            return u"Zeile "_s + line +
                   u" der Index-Datei ist leer; der Trainer liest auch eine leere Zeile als "
                   u"Eintrag, so verrutschen alle folgenden. Bitte die leere Zeile löschen."_s;
        if (const std::vector<Item> items = itemsOf(indexText);
            !linesEndingInComma(items, qsizetype(items.size()), Role::index).empty())
            return commaAtLineEndExplanation(items, Role::index);
        return u"In Zeile "_s + line + u" der Index-Datei fehlt der Name für "_s + which +
               u" (zwei Kommas hintereinander oder ein Komma am Zeilenende?). Jede Zeile braucht "
               u"Endungsdatei, Namen des Satzes und Wortdatei."_s;
    }
    // Must come before the questions to QFileInfo: it follows links, so a circular one counts as
    // not existing and would end up with the advice about read permissions.
    if (failure.description.contains(u"Verknüpfung führt im Kreis"_s))
        return quoted(file.written) +
               u" ist eine symbolische Verknüpfung, die auf sich selbst zurückführt. Bitte sie "
               u"durch die gemeinte Datei ersetzen."_s;
    const QFileInfo info(file.path);
    // Asked before the test for special files, because a folder also exists without being a
    // regular file and would otherwise be called a device or a pipe.
    if (info.isDir())
        return quoted(file.written) +
               u" ist ein Ordner, keine Datei. Bitte den Namen der Datei angeben."_s;
    if (info.exists() && !info.isFile())
        return quoted(file.written) +
               u" ist keine gewöhnliche Datei (ein Gerät oder eine Pipe). Bitte eine Textdatei "
               u"angeben."_s;
    if (info.size() > maxExerciseFileBytes)
        return u"Die Datei ist größer als 64 MiB und damit keine Übungsdatei."_s;
    // What remains once the causes above are ruled out.
    return u"Die Datei darf nicht gelesen werden. Bitte ihre Leserechte prüfen."_s;
}

// --- read past the end and overflow
// ----------------------------------------------------------------

QString lineRange(int first, int last)
{
    if (first == last)
        return u"Zeile "_s + QString::number(first);
    return u"Die Zeilen "_s + QString::number(first) + u" bis "_s + QString::number(last);
}

// Blank lines at the end: the loader reads each as an item and then looks past the end.
QString trailingBlankExplanation(const QStringList &lines, Role role)
{
    qsizetype first = lines.size();
    while (first > 0 && isBlankLine(lines[first - 1]))
        --first;
    // An empty result means "not this cause" and lets pastEndExplanation try the next one.
    if (first == lines.size())
        return {};
    const bool one = first + 1 == lines.size();
    const QString entry = role == Role::index ? u"Satz"_s : u"Eintrag"_s;
    return lineRange(int(first) + 1, int(lines.size())) +
           (one ? u" ist leer und muss"_s : u" sind leer und müssen"_s) +
           u" weg: der Trainer liest auch eine leere Zeile als "_s + entry +
           u" und sucht dessen übrige Teile hinter dem Dateiende."_s;
}

// Blank lines before the end shift every later item into the wrong place.
QString innerBlankExplanation(const QStringList &lines)
{
    qsizetype last = lines.size();
    while (last > 0 && isBlankLine(lines[last - 1]))
        --last;
    for (qsizetype i = 0; i < last; ++i) {
        if (isBlankLine(lines[i]))
            return u"Zeile "_s + QString::number(i + 1) +
                   u" ist leer; der Trainer liest sie als Eintrag, so verrutschen alle folgenden. "
                   u"Bitte die leere Zeile löschen."_s;
    }
    return {};
}

// The endings read from blank lines: one empty ending each, which may or may not be meant.
QStringList blankEndingLines(const std::vector<Item> &items, const QStringList &lines)
{
    QStringList blank;
    for (const Item &item : items) {
        // An empty item counts only if its whole line is blank. One between two commas shares its
        // line with other text, and a quoted empty item was written on purpose; neither is listed.
        if (!item.quoted && item.text.isEmpty() && item.line >= 1 && item.line <= lines.size() &&
            isBlankLine(lines[item.line - 1]))
            blank.append(QString::number(item.line));
    }
    return blank;
}

QString endingsExplanation(const FailingFile &file, const std::vector<Item> &items,
                           const QStringList &lines)
{
    QString count =
        QString::number(items.size()) + (items.size() == 1 ? u" Endung"_s : u" Endungen"_s);
    const QStringList blank = blankEndingLines(items, lines);
    if (blank.size() == 1)
        count += u", davon eine leere aus der leeren Zeile "_s + blank.constFirst();
    else if (blank.size() > 1)
        count += u", davon "_s + QString::number(blank.size()) +
                 u" leere aus den leeren Zeilen "_s + blank.join(u", "_s);
    return u"Die Endungsdatei "_s + file.written + u" enthält nur "_s + count +
           u"; nötig sind genau zehn, vom Nominativ Singular bis zum Ablativ Plural, durch Kommas "
           u"oder Zeilenenden getrennt (eine leere Endung als leerer Eintrag)."_s;
}

// Explains a load that wanted another item after the last one. Semicolons are checked first: where
// they stand in place of commas, several values run together into one item, and any count of items
// would mislead.
QString pastEndExplanation(const FailingFile &file, const QString &text)
{
    const QStringList lines = courseLines(text);
    const std::vector<Item> items = itemsOf(text);
    if (const std::optional<Item> semicolon = firstItemWithSemicolon(items))
        return semicolonProblem(file.written, *semicolon);
    // Endings leave before the blank-line checks, since a blank line there can be a valid empty
    // ending, whereas in the other files it is treated as the cause.
    if (file.role == Role::endings)
        return endingsExplanation(file, items, lines);
    // The first cause found is the one to fix first: the others often follow from it.
    if (QString trailing = trailingBlankExplanation(lines, file.role); !trailing.isEmpty())
        return trailing;
    if (QString inner = innerBlankExplanation(lines); !inner.isEmpty())
        return inner;
    return commaAtLineEndExplanation(items, file.role);
}

// Tells three limits apart: words in one set, sets in one index, and words in the whole course.
// The role separates the first from the others, and a line number in the failure separates the
// second from the third.
QString overflowExplanation(const FailingFile &file, const QString &text,
                            const DeclensionSets &sets)
{
    if (file.role == Role::words) {
        // Where the load stopped: after 255 entries of three items each.
        ItemReader reader(text);
        // Skips 3 * 255 = 765 items, so the next one read is the first item of entry 256; atEnd
        // stops the loop early should the file on disk hold fewer.
        for (int i = 0; i < 3 * DeclensionSet::maxWords && !reader.atEnd(); ++i)
            reader.next();
        const std::optional<Item> next = reader.next();
        if (next && next->text.startsWith(u'#'))
            return u"Die Wortdatei hat schon 255 Vokabeln, so viele wie ein Satz höchstens fasst; "
                   u"der Trainer zählt, bevor er die nächste Zeile liest, darum scheitert auch "
                   u"die „#“-Zeile. Bitte die „#“-Zeile löschen oder die Vokabeln auf zwei "
                   u"Wortdateien verteilen."_s;
        return u"Die Wortdatei hat mehr als 255 Vokabeln, so viele fasst ein Satz höchstens. "
               u"Bitte die Vokabeln auf zwei Wortdateien verteilen, jede mit einer eigenen Zeile "
               u"in der Index-Datei."_s;
    }
    // Too many sets is tied to the index line that went over the limit. Without a line the index
    // was read to its end and only the total was too large.
    if (file.line > 0)
        return u"Die Index-Datei nennt mehr als 255 Sätze, so viele lädt der Trainer höchstens. "
               u"Bitte den Kurs auf zwei Index-Dateien verteilen."_s;
    // The sum is kept in an int because it has to go past 32767: 255 sets of 255 words would make
    // 65025.
    int total = 0;
    for (const DeclensionSet &set : sets)
        total += set.wordCount();
    return u"Alle Sätze sind geladen, zusammen "_s + QString::number(total) +
           u" Vokabeln; der Trainer zählt aber höchstens 32767 und zeigt die Zahl dann nicht "
           u"an. Bitte den Kurs auf zwei Index-Dateien verteilen."_s;
}

} // namespace

// Finds the file to blame, then picks the explanation by failure number. An empty string means
// that there is nothing to add to the failure's own text, so callers must expect it.
QString failureExplanation(const QString &indexPath, const LoadFailure &failure,
                           const DeclensionSets &sets, const LoadDiagnostics &diagnostics)
{
    // An index in the wrong encoding fails in many ways, each with garbage for a name: say so
    // first, whatever the failure.
    const std::optional<QByteArray> indexBytes = readCourseFile(indexPath);
    // An index that cannot be read is no reason to stop here: the failure may be about just that,
    // and the branches below still explain it.
    if (indexBytes) {
        if (QString encoding = encodingProblem(QFileInfo(indexPath).fileName(), *indexBytes);
            !encoding.isEmpty())
            return encoding;
    }
    const std::optional<FailingFile> file = failingFile(indexPath, failure, diagnostics);
    if (!file)
        return {};
    // This case and the next are settled before the file is read, as a file that is not found or
    // not accessible has no content to examine.
    if (failure.number == failure_number::fileNotFound)
        return notFoundExplanation(indexPath, *file);
    if (failure.number == failure_number::pathFileAccess)
        return accessExplanation(*file, failure,
                                 indexBytes ? decodeExerciseText(*indexBytes) : QString());
    const std::optional<QByteArray> bytes = readCourseFile(file->path);
    if (!bytes)
        return {};
    // Checked before the content, because text decoded wrongly would make the items and line
    // counts below unreliable. For a set file this is the first look at its encoding.
    if (QString encoding = encodingProblem(file->written, *bytes); !encoding.isEmpty())
        return encoding;
    const QString text = decodeExerciseText(*bytes);
    if (failure.number == failure_number::inputPastEnd)
        return pastEndExplanation(*file, text);
    // Only here are the loaded sets needed, for the total over the whole course.
    if (failure.number == failure_number::overflow)
        return overflowExplanation(*file, text, sets);
    return {};
}

} // namespace beugung
