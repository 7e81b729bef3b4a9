// SPDX-License-Identifier: GPL-3.0-or-later
#include "course_files.h"

#include "tools/shared/course_text.h"

#include "data/exercise_types.h"
#include "data/file_source.h"
#include "data/set_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace beugung {

// Reads a course's files again after the load, splits them into items or lines, and finds and
// words in German what is wrong with how they are written. The item checks work on one vector in
// file order, where each item carries its line number, so items of one line lie side by side. The
// count from itemsRead is meant as the `read` limit of linesEndingInComma and firstShiftedEntry,
// which keeps them off text the loader never reaches. No state is kept between calls; an empty
// string, an empty vector or nullopt means that nothing was found.
std::optional<QByteArray> readCourseFile(const QString &path)
{
    // The loader's own read: bounded, regular files only, names unzip rewrote included.
    FileBytes file = DiskFileSource().read(path, maxExerciseFileBytes);
    // The reason for a failed read is dropped here: the caller learns only that there are no
    // bytes. A file that was read but is empty gives an empty array instead.
    if (file.status != FileBytes::Status::Read)
        return std::nullopt;
    // A member of a local object is not moved implicitly on return; without std::move the bytes
    // would be copied.
    return std::move(file.bytes);
}

QStringList courseLines(const QString &text)
{
    // CR LF must stand first: if CR were tried before it, each Windows line end would split twice
    // and every later line number would be too high.
    static const QRegularExpression lineEnd(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineEnd);
    // "a\nb\n" splits into "a", "b" and "", and the last part is no line of its own. The size test
    // keeps the single empty line that an empty text gives.
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool isBlankLine(const QString &line)
{
    // all_of is true for an empty range, so a line without any character counts as blank too.
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

QString setFileReadPath(const QDir &indexFolder, const QString &written,
                        const LoadDiagnostics &diagnostics)
{
    // What the load recorded comes first, compared exactly as written; only a name without such a
    // record is resolved against the index folder.
    for (const LoadDiagnostics::InexactPath &path : diagnostics.inexactPaths) {
        if (path.written == written)
            return path.found;
    }
    return resolveSetFilePath(indexFolder, written);
}

QString encodingProblem(const QString &shownName, const QByteArray &bytes)
{
    // Notepad's "Unicode" is UTF-16: a byte-order mark, or a NUL beside every ASCII character.
    const bool utf16Mark = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const qsizetype nuls = bytes.count('\0');
    if (!utf16Mark && nuls == 0)
        return {};
    // Without a mark, a quarter of NULs is enough for UTF-16: plain ASCII text has one in every
    // two bytes, and characters beyond Latin-1 bring the share down. Three NULs in 100 bytes give
    // 12 < 100 and so the other wording.
    const QString kind = utf16Mark || nuls * 4 >= bytes.size()
                             ? u"ist als UTF-16 gespeichert (im Windows-Editor „Unicode“)"_s
                             : u"enthält Nullbytes, ist also keine Textdatei in ANSI oder UTF-8"_s;
    return u"Die Datei "_s + shownName + u' ' + kind +
           u"; der Trainer liest nur Codepage 1252 (ANSI) und UTF-8 und sieht darin lauter falsche "
           u"Zeichen. Bitte im Editor mit „Speichern unter“ als UTF-8 oder ANSI speichern."_s;
}

std::vector<Item> itemsOf(const QString &text)
{
    std::vector<Item> items;
    ItemReader reader(text);
    while (std::optional<Item> item = reader.next())
        items.push_back(std::move(*item));
    return items;
}

std::optional<Item> firstItemWithSemicolon(const std::vector<Item> &items)
{
    // In quotes a semicolon can be plain text, so only an unquoted one counts as a sign of the
    // wrong separator.
    for (const Item &item : items) {
        if (!item.quoted && item.text.contains(u';'))
            return item;
    }
    return std::nullopt;
}

QString semicolonProblem(const QString &shownName, const Item &item)
{
    return u"Die Datei "_s + shownName +
           u" trennt mit Semikolons; der Trainer trennt nur bei Kommas und Zeilenenden, so ist "_s +
           quoted(item.text) +
           u" ein einziger Eintrag. Bitte jedes „;“ durch ein Komma ersetzen (in LibreOffice beim "
           u"Speichern als CSV das Komma als Feldtrenner wählen)."_s;
}

namespace {

QString joinedItems(std::vector<Item>::const_iterator first, std::vector<Item>::const_iterator last)
{
    // Put together from the items, not from the raw line, so the message shows what the reader
    // made of it.
    QStringList parts;
    for (auto item = first; item != last; ++item)
        parts.append(item->text);
    return quoted(parts.join(u','));
}

} // namespace

// The first line whose items make no whole entries of three: one cut short, or one with an item
// too many, as a comma at the end of the line gives (spreadsheet exports leave those).
QString itemCountProblem(const std::vector<Item> &items, FileRole role)
{
    // Each turn takes the items of one line, from `first` up to `last`. The group holds at least
    // `first` itself, so the count is never 0.
    for (auto first = items.begin(); first != items.end();) {
        const auto last = std::find_if(first, items.end(),
                                       [&](const Item &item) { return item.line != first->line; });
        const auto count = std::distance(first, last);
        // Six items pass as two whole entries on one line.
        if (count % 3 == 0) {
            first = last;
            continue;
        }
        const QString line = QString::number(first->line);
        const QString entry = joinedItems(first, last);
        const QString needs = role == FileRole::index
                                  ? u"jede Zeile braucht Endungsdatei, Namen des Satzes und "
                                    u"Wortdatei, durch Kommas getrennt"_s
                                  : u"jede Vokabel braucht Nominativ, Stamm und Geschlecht, durch "
                                    u"Kommas getrennt"_s;
        QString where = u"Zeile "_s + line;
        if (role == FileRole::index)
            where += u" der Index-Datei"_s;
        // Multiples of three are gone by now, so a count above 3 means items too many, and what is
        // left below is 1 or 2.
        if (count > 3) {
            const Item &lastItem = *std::prev(last);
            // "nauta,naut,m," gives four items, the last empty and unquoted. A quoted empty item
            // was written on purpose and gets the other advice.
            const bool commaAtEnd = !lastItem.quoted && lastItem.text.isEmpty();
            return where + u" hat "_s + QString::number(count) + u" Einträge statt 3 ("_s + entry +
                   u"), so verrutschen alle folgenden; "_s + needs + u". "_s +
                   (commaAtEnd ? u"Das Komma am Zeilenende macht einen leeren Eintrag mehr: bitte "
                                 u"es löschen."_s
                               : u"Bitte die überzähligen Einträge löschen."_s);
        }
        const QString missing =
            role == FileRole::index
                ? (count == 1 ? u"fehlen Name und Wortdatei."_s : u"fehlt die Wortdatei."_s)
                : (count == 1 ? u"fehlen Stamm und Geschlecht."_s : u"fehlt das Geschlecht."_s);
        if (role == FileRole::index)
            return where + u" ist unvollständig ("_s + entry + u"): "_s + needs + u"; hier "_s +
                   missing;
        return u"Der Eintrag in "_s + where + u" ist unvollständig ("_s + entry + u"): "_s + needs +
               u"; hier "_s + missing;
    }
    return {};
}

qsizetype itemsRead(const std::vector<Item> &items, FileRole role)
{
    const auto size = static_cast<qsizetype>(items.size());
    if (role == FileRole::index)
        return size;
    if (role == FileRole::endings)
        return std::min<qsizetype>(size, 10);
    qsizetype read = 0;
    for (int entries = 0; read < size && entries < DeclensionSet::maxWords; ++entries) {
        // The marker's own item still counts as read: after two entries, a "#" at item 6 gives 7.
        if (items[read].text.startsWith(u'#'))
            return read + 1;
        // The last entry may be cut short: with 8 items the steps are 3, 6 and 8, never past the
        // end.
        read = std::min(read + 3, size);
    }
    return read;
}

std::vector<int> linesEndingInComma(const std::vector<Item> &items, qsizetype read, FileRole role)
{
    std::vector<int> lines;
    // Clamped, so a `read` beyond the items cannot move the iterator past the end.
    const auto end = items.begin() + std::min<qsizetype>(read, qsizetype(items.size()));
    for (auto first = items.begin(); first != end;) {
        const auto last =
            std::find_if(first, end, [&](const Item &item) { return item.line != first->line; });
        const auto count = std::distance(first, last);
        const Item &lastItem = *std::prev(last);
        // Only a line whose items all lie in what is read: otherwise its last one is not.
        const bool whole = last != end || end == items.end() || end->line != first->line;
        // A count of 1 is an empty line, which reads as one empty item without any comma. Endings
        // have no entries of three, so there any empty last item counts.
        if (whole && count > 1 && !lastItem.quoted && lastItem.text.isEmpty() &&
            (role == FileRole::endings || count % 3 != 0))
            lines.push_back(first->line);
        first = last;
    }
    return lines;
}

QString commaProblem(const std::vector<int> &lines)
{
    // `lines` must not be empty, or the sentence would lack its subject.
    const bool one = lines.size() == 1;
    return lineList(lines) + (one ? u" endet"_s : u" enden"_s) +
           u" mit einem Komma (so schreiben Tabellenprogramme ihre CSV-Dateien); der Trainer "
           u"liest dahinter "_s +
           (one ? u"einen leeren Eintrag"_s : u"je einen leeren Eintrag"_s) +
           u" mehr, so verrutschen alle folgenden. Bitte "_s +
           (one ? u"das Komma"_s : u"die Kommas"_s) + u" am Zeilenende löschen."_s;
}

std::optional<int> firstShiftedEntry(const std::vector<Item> &items, qsizetype read)
{
    read = std::min<qsizetype>(read, qsizetype(items.size()));
    for (qsizetype start = 3; start < read; start += 3) {
        if (items[start].line == items[start - 1].line)
            return items[start].line;
    }
    return std::nullopt;
}

QString lineList(const std::vector<int> &lines)
{
    if (lines.empty())
        return {};
    if (lines.size() == 1)
        return u"Zeile "_s + QString::number(lines.front());
    // Needs ascending numbers without repeats: 3, 4, 5 gives 5 - 3 + 1 = 3, the size, and so "3
    // bis 5". Two neighbours are joined with "und" instead.
    const bool consecutive = lines.back() - lines.front() + 1 == int(lines.size());
    if (consecutive && lines.size() > 2)
        return u"Die Zeilen "_s + QString::number(lines.front()) + u" bis "_s +
               QString::number(lines.back());
    constexpr std::size_t shown = 8;
    QStringList numbers;
    for (std::size_t i = 0; i < std::min(lines.size(), shown); ++i)
        numbers.append(QString::number(lines[i]));
    // Ten scattered lines show eight numbers "und 2 weitere".
    if (lines.size() > shown)
        return u"Die Zeilen "_s + numbers.join(u", "_s) + u" und "_s +
               QString::number(lines.size() - shown) + u" weitere"_s;
    // At least two numbers are left here, so the list before "und" is not empty.
    const QString last = numbers.takeLast();
    return u"Die Zeilen "_s + numbers.join(u", "_s) + u" und "_s + last;
}

} // namespace beugung
