// SPDX-License-Identifier: GPL-3.0-or-later
#include "declension_table.h"

#include "data/case_table.h"
#include "data/expected_form.h"
#include "tools/shared/course_text.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Writes a course's declension table either as aligned text for a terminal or as an A4 page in
// HTML, which can leave the forms blank as a worksheet. Both ways get each form from expectedForm
// and hand their text to the caller's sink in pieces. The text way measures a set's blocks first
// and falls back to one word at a time if they are too wide; the HTML way first shares the sets
// out over pages by fixed heights, then writes page by page. Sources are looked up by the set's
// index, so the diagnostics must hold an entry for each set.
constexpr int casesPerNumber = CaseTable::size / 2; // cases 1..5 Singular, 6..10 Plural
// The number of bands, the column list and the filler cells all follow from this. The table has a
// fixed layout, so more words make every column narrower.
constexpr std::size_t wordsPerBand = 3;             // words side by side on the HTML page

CaseTable filledCaseTable()
{
    CaseTable table;
    table.fill();
    return table;
}

// "Nominativ Singular" splits into the case "Nominativ" and the number "Singular".
QString caseWord(const CaseTable &table, int k)
{
    return table.name(k).section(u' ', 0, 0);
}
QString numberWord(const CaseTable &table, int k)
{
    // Takes everything after the first blank, up to the end of the name.
    return table.name(k).section(u' ', 1);
}

// Zero takes the plural form: "0 Vokabeln", "1 Vokabel".
QString counted(qsizetype count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString wordCountText(qsizetype count)
{
    return counted(count, u"Vokabel"_s, u"Vokabeln"_s);
}

// A word that stands in two sets is counted in both.
int totalWords(const DeclensionSets &sets)
{
    int total = 0;
    for (const DeclensionSet &set : sets)
        total += set.wordCount();
    return total;
}

QString overviewText(const DeclensionSets &sets)
{
    return counted(static_cast<qsizetype>(sets.size()), u"Satz"_s, u"Sätze"_s) + u", "_s +
           wordCountText(totalWords(sets));
}

// Columns on a terminal: combining marks take no column of their own.
qsizetype displayWidth(const QString &text)
{
    qsizetype width = 0;
    // Goes by code points, so a character outside the basic plane, two QChars in a QString, counts
    // once. An "a" with a combining macron is two code points and one column.
    for (char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing &&
            category != QChar::Other_Format)
            ++width;
    }
    return width;
}

// Widths only grow. A row longer than those before adds columns, which start at 0.
void widenTo(QList<qsizetype> &widths, const QStringList &row)
{
    widths.resize(std::max(widths.size(), row.size()));
    for (qsizetype c = 0; c < row.size(); ++c)
        widths[c] = std::max(widths.at(c), displayWidth(row.at(c)));
}

// Columns two blanks apart, each as wide as its widest cell; no blanks at a line's end.
QString alignedLine(const QStringList &row, const QList<qsizetype> &widths)
{
    // `widths` must already have taken in this row through widenTo; otherwise a column may be
    // missing or the padding come out negative.
    QString line;
    for (qsizetype c = 0; c < row.size(); ++c) {
        if (c > 0)
            line += u"  "_s;
        line += row.at(c);
        // The last column gets no padding, as nothing follows that has to line up.
        if (c + 1 < row.size())
            line += QString(widths.at(c) - displayWidth(row.at(c)), u' ');
    }
    // Blanks can still be left over when the last cells are empty.
    while (line.endsWith(u' '))
        line.chop(1);
    return line + u'\n';
}

QString sourcesText(const LoadDiagnostics &diagnostics, std::size_t i, const DeclensionSet &set)
{
    // at() throws when the diagnostics hold no entry for set `i`; `set` must be the one with that
    // index.
    const IndexLine &entry = diagnostics.sets.at(i).entry;
    return u"Endungen: "_s + entry.endingsPath + u", Wörter: "_s + entry.wordsPath + u", "_s +
           wordCountText(static_cast<qsizetype>(set.words.size()));
}

} // namespace

namespace {

constexpr qsizetype terminalColumns = 100;

qsizetype tableWidth(const QList<qsizetype> &widths)
{
    qsizetype width = 0;
    for (qsizetype w : widths)
        width += w;
    // Two blanks between neighbours: six columns have five gaps, so their cells may take 90 of the
    // 100 columns. Needs at least one column.
    return width + 2 * (widths.size() - 1);
}

using FirstCell = QString (*)(const WordEntry &);

// One block: two heading rows, a rule and a row per word.
class CasesBlock {
public:
    // Case numbers start at 1: 1 makes the singular block, casesPerNumber + 1 the plural one. The
    // set is kept by reference and must outlive the block.
    CasesBlock(const CaseTable &cases, const DeclensionSet &set, int firstCase,
               const QString &firstHeading, FirstCell firstCell)
        : m_set(set), m_firstCase(firstCase), m_firstCell(firstCell)
    {
        // The case stands above its number, so the first column has an empty cell in the second
        // row.
        m_heading[0] << firstHeading;
        m_heading[1] << QString();
        for (int k = firstCase; k < firstCase + casesPerNumber; ++k) {
            m_heading[0] << caseWord(cases, k);
            m_heading[1] << numberWord(cases, k);
        }
    }

    // Whether the block fits the terminal; measured on every row before any is written.
    bool fits()
    {
        // Fills m_widths as it goes, headings first, so that a set without words has widths too.
        for (const QStringList &row : m_heading)
            widenTo(m_widths, row);
        for (const WordEntry &word : m_set.words) {
            widenTo(m_widths, wordRow(word));
            // Widths never shrink, so the first row that goes over the limit settles it. The
            // widths are then incomplete, and the block must not be written.
            if (tableWidth(m_widths) > terminalColumns)
                return false;
        }
        return tableWidth(m_widths) <= terminalColumns;
    }

    // Only after fits() has returned true: the widths come from there, and alignedLine reads one
    // for each column.
    void write(const TextSink &write) const
    {
        for (const QStringList &row : m_heading)
            write(alignedLine(row, m_widths));
        QStringList rule; // under the heading, as wide as each column
        for (qsizetype width : m_widths)
            rule << QString(width, u'-');
        write(alignedLine(rule, m_widths));
        for (const WordEntry &word : m_set.words)
            write(alignedLine(wordRow(word), m_widths));
    }

private:
    // Used for measuring and for writing alike, so both see the same cells and no rows need to be
    // stored.
    QStringList wordRow(const WordEntry &word) const
    {
        QStringList row{m_firstCell(word)};
        for (int k = m_firstCase; k < m_firstCase + casesPerNumber; ++k)
            row << expectedForm(m_set.endings, word, k);
        return row;
    }

    const DeclensionSet &m_set;
    int m_firstCase;
    FirstCell m_firstCell;
    std::array<QStringList, 2> m_heading;
    // Empty until fits() has run.
    QList<qsizetype> m_widths;
};

// Word by word, one case per line: for words too long for a block.
void writeWordByWord(const TextSink &write, const CaseTable &cases, const DeclensionSet &set)
{
    for (const WordEntry &word : set.words) {
        QString text = word.nominative + u" ("_s + genderToken(word.gender) + u")\n"_s;
        std::vector<QStringList> rows;
        QList<qsizetype> widths;
        // All ten rows are collected before any is aligned, because the width of the first column
        // depends on the longest case name.
        for (int k = 1; k <= CaseTable::size; ++k) {
            rows.push_back({cases.name(k), expectedForm(set.endings, word, k)});
            widenTo(widths, rows.back());
        }
        QString block;
        for (const QStringList &row : rows)
            block += alignedLine(row, widths);
        // The block ends in a line break, which would give an empty last part; skipping it avoids
        // a line of nothing but the indent.
        for (const QString &line : block.split(u'\n', Qt::SkipEmptyParts))
            text += u"  "_s + line + u'\n';
        write(text + u'\n');
    }
}

// The worksheet's page geometry in millimetres: A4 less its margins, with some room to spare
// for the browser's own rounding. Rows have fixed heights in the style sheet below.
constexpr double pageHeight = 297.0 - 2 * 14.0 - 12.0;
constexpr double titleHeight = 20.0;
constexpr double nameLineHeight = 8.0;
constexpr double setHeadHeight = 18.0; // heading, sources line and the gap after the table
constexpr double headRowHeight = 6.0;
constexpr double formRowHeight = 6.0;
// Matches the height that `body.leer td` sets.
constexpr double blankFormRowHeight = 9.0; // room to write in

// Two heading rows and five case rows: 12 + 30 = 42 mm filled in, 12 + 45 = 57 mm blank.
double bandHeight(bool blank)
{
    return 2 * headRowHeight + casesPerNumber * (blank ? blankFormRowHeight : formRowHeight);
}

// The part of one set that stands on one page. Bands count from 0 within the set, so a `firstBand`
// above 0 means the set began on an earlier page.
struct PagePiece {
    std::size_t set;
    std::size_t firstBand;
    std::size_t bandCount;
};

// Sets in order, packed onto pages. A set that does not fit the rest of a page goes on to the
// next one, split where it must, but never so that a page holds a single band of a set that has
// more: small sets share a page, large ones leave at least two bands on each page.
std::vector<std::vector<PagePiece>> worksheetPages(const std::vector<std::size_t> &bands,
                                                   bool blank, double firstPageUsed)
{
    const double band = bandHeight(blank);
    std::vector<std::vector<PagePiece>> pages(1);
    double used = firstPageUsed;
    auto fitting = [&] {
        // Every piece repeats the set's heading, so its height comes off each time. A first page
        // with 20 mm used leaves 257 - 20 - 18 = 219 mm, room for 5 bands of 42 mm.
        const double left = pageHeight - used - setHeadHeight;
        // `left` can be negative on a full page, and converting a negative double to an unsigned
        // type is undefined, hence the test before the cast.
        return left < band ? std::size_t{0} : static_cast<std::size_t>(left / band);
    };
    for (std::size_t set = 0; set < bands.size(); ++set) {
        // A set without words still takes the room of one band, so that it gets a piece and its
        // heading appears.
        const std::size_t total = std::max<std::size_t>(1, bands[set]);
        std::size_t placed = 0;
        while (placed < total) {
            const std::size_t left = total - placed;
            const std::size_t fit = fitting();
            std::size_t count = std::min(fit, left);
            if (count < left) {
                // Six bands where five fit would leave one alone; four stay here and two go on.
                if (count > 0 && left - count == 1)
                    --count; // two bands at least for the next page
                // Starts the set on a new page instead of leaving a single band, or none, at the
                // foot of this one. On an empty page this is skipped, since another new page would
                // give no more room and the loop would never end.
                if (count < 2 && !pages.back().empty()) {
                    pages.emplace_back();
                    used = 0;
                    continue;
                }
                // At least one band is placed even if none fits, so each turn that gets here moves
                // forward.
                count = std::max<std::size_t>(count, std::min<std::size_t>(left, 1));
            }
            pages.back().push_back({set, placed, count});
            used += setHeadHeight + static_cast<double>(count) * band;
            placed += count;
            // Only a split set closes the page; after a finished one it stays open for the next
            // set.
            if (placed < total) {
                pages.emplace_back();
                used = 0;
            }
        }
    }
    return pages;
}

} // namespace

void writeDeclensionTableText(const TextSink &write, const QString &indexName,
                              const DeclensionSets &sets, const LoadDiagnostics &diagnostics)
{
    const CaseTable cases = filledCaseTable();
    write(u"Deklinationstabelle zu "_s + indexName + u": "_s + overviewText(sets) + u'\n');
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const DeclensionSet &set = sets[i];
        write(u"\nSatz "_s + QString::number(i + 1) + u": "_s + set.name + u'\n' +
              sourcesText(diagnostics, i, set) + u"\n\n"_s);
        CasesBlock singular(cases, set, 1, u"Genus"_s,
                            [](const WordEntry &word) { return genderToken(word.gender); });
        CasesBlock plural(cases, set, casesPerNumber + 1, u"Wort"_s,
                          [](const WordEntry &word) { return word.nominative; });
        // A set is shown in one shape throughout: if either block is too wide, neither is written.
        // plural.fits() is not even called when the singular fails, which does no harm, as its
        // widths are then not needed.
        if (singular.fits() && plural.fits()) {
            singular.write(write);
            write(u"\n"_s);
            plural.write(write);
        } else {
            writeWordByWord(write, cases, set);
        }
        // The loops over the words have written no row, so this line stands for them.
        if (set.words.empty())
            write(u"(keine Vokabeln)\n"_s);
    }
}

void writeDeclensionTableHtml(const TextSink &write, const QString &indexName,
                              const DeclensionSets &sets, const LoadDiagnostics &diagnostics,
                              const WorksheetOptions &options)
{
    const CaseTable cases = filledCaseTable();
    // Escaped once here, because the title goes into both the title element and the h1.
    const QString title =
        (options.title.isEmpty() ? u"Deklinationstabelle zu "_s + indexName : options.title)
            .toHtmlEscaped();
    // Collects text until the next write; everything up to the first band goes out together with
    // that band.
    QString html = uR"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<title>)"_s + title +
                   uR"(</title>
<style>
@page { size: A4; margin: 14mm 12mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 9pt; margin: 0; }
h1 { font-size: 15pt; height: 10mm; line-height: 10mm; margin: 0; }
p.ueberblick { height: 6mm; margin: 0 0 4mm; }
p.name { height: 8mm; margin: 0; }
section { margin: 0 0 4mm; }
h2 { font-size: 11pt; height: 8mm; line-height: 8mm; margin: 0; break-after: avoid; }
p.quellen { color: #555; font-size: 8pt; height: 6mm; margin: 0; }
table { border-collapse: collapse; table-layout: fixed; width: 100%; }
col.kasus { width: 13%; }
th, td { border: 1px solid #999; padding: 0 0.4em; height: 6mm; box-sizing: border-box;
         text-align: left; overflow-wrap: anywhere; }
body.leer td { height: 9mm; }
th { font-weight: normal; }
th.wort { background: #e8e8e8; font-weight: bold; border-top: 2px solid #555; }
th.wort span { font-weight: normal; margin-left: 0.5em; }
th.zahl { background: #f4f4f4; color: #444; font-size: 8pt; }
th.kasus { font-weight: bold; }
td.frei, th.frei { border: none; background: none; }
td.leer { color: #777; font-style: italic; }
tbody { break-inside: avoid; }
div.seite { break-after: page; }
div.seite:last-child { break-after: auto; }
</style>
</head>
)"_s + (options.blank ? u"<body class=\"leer\">\n"_s : u"<body>\n"_s) +
                   u"<div class=\"seite\">\n<h1>"_s + title + u"</h1>\n<p class=\"ueberblick\">"_s +
                   overviewText(sets) + u"</p>\n"_s;
    // Takes the 8 mm that firstPageUsed adds for blank sheets.
    if (options.blank)
        html += u"<p class=\"name\">Name: ______________________________ "
                u"Datum: ______________</p>\n"_s;

    const QString singular = numberWord(cases, 1).toHtmlEscaped();
    const QString plural = numberWord(cases, casesPerNumber + 1).toHtmlEscaped();
    QString columns = u"<colgroup><col class=\"kasus\">"_s;
    // Two columns for each word, six in all, even where a set has fewer words, so columns keep
    // their width from table to table.
    for (std::size_t w = 0; w < 2 * wordsPerBand; ++w)
        columns += u"<col>"_s;
    columns += u"</colgroup>\n"_s;
    // The answer for the pupils to write: only the nominative singular is given.
    auto cell = [&](const DeclensionSet &set, const WordEntry &word, int k) -> QString {
        // The cell is left empty but still written, so the row keeps its columns.
        if (options.blank && k != 1)
            return u"<td></td>"_s;
        return u"<td>"_s + expectedForm(set.endings, word, k).toHtmlEscaped() + u"</td>"_s;
    };

    std::vector<std::size_t> bands;
    // Rounded up: 7 words make (7 + 2) / 3 = 3 bands. No words give 0, which worksheetPages raises
    // to 1.
    for (const DeclensionSet &set : sets)
        bands.push_back((set.words.size() + wordsPerBand - 1) / wordsPerBand);
    // Only the first page carries the title; later ones start with nothing used.
    const double firstPageUsed = titleHeight + (options.blank ? nameLineHeight : 0.0);
    const auto pages = worksheetPages(bands, options.blank, firstPageUsed);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // The first page's div was opened together with the title, so only later pages close one
        // and open the next.
        if (p > 0)
            html += u"</div>\n<div class=\"seite\">\n"_s;
        for (const PagePiece &piece : pages[p]) {
            const DeclensionSet &set = sets[piece.set];
            const QString continued = piece.firstBand > 0 ? u" (Fortsetzung)"_s : QString();
            html += u"<section>\n<h2>"_s + set.name.toHtmlEscaped() + continued +
                    u"</h2>\n<p class=\"quellen\">"_s +
                    sourcesText(diagnostics, piece.set, set).toHtmlEscaped() +
                    u"</p>\n<table>\n"_s + columns;
            // One cell across the case column and all six word columns.
            if (set.words.empty())
                html += u"<tbody><tr><td class=\"leer\" colspan=\"%1\">keine Vokabeln</td></tr>"
                        u"</tbody>\n"_s.arg(1 + 2 * wordsPerBand);
            // Bands of a few words side by side, each word with a Singular and a Plural column.
            const std::size_t lastWord =
                std::min(set.words.size(), (piece.firstBand + piece.bandCount) * wordsPerBand);
            // A piece with band 2 of a 7-word set starts at word 6 and ends at min(7, 9) = 7. For
            // an empty set the limit is 0 and no band is written.
            for (std::size_t first = piece.firstBand * wordsPerBand; first < lastWord;
                 first += wordsPerBand) {
                const std::size_t end = std::min(first + wordsPerBand, set.words.size());
                // Columns left over in a last band: with only word 6 in it, 2 * (6 + 3 - 7) = 4.
                const int blanks = 2 * static_cast<int>(first + wordsPerBand - end);
                std::vector<WordEntry> words; // the band's, read once for all its cells
                for (std::size_t w = first; w < end; ++w)
                    words.push_back(set.words[w]);
                // A full band gets no filler cell at all, rather than one that spans no columns.
                const QString freeCells =
                    blanks ? u"<td class=\"frei\" colspan=\"%1\"></td>"_s.arg(blanks) : QString();
                html += u"<tbody>\n<tr><th class=\"frei\"></th>"_s;
                for (const WordEntry &word : words)
                    html += u"<th class=\"wort\" colspan=\"2\">"_s +
                            word.nominative.toHtmlEscaped() + u"<span>"_s +
                            genderToken(word.gender) + u"</span></th>"_s;
                html += freeCells + u"</tr>\n<tr><th class=\"frei\"></th>"_s;
                for (std::size_t w = first; w < end; ++w)
                    html += u"<th class=\"zahl\">"_s + singular + u"</th><th class=\"zahl\">"_s +
                            plural + u"</th>"_s;
                html += freeCells + u"</tr>\n"_s;
                // Each row pairs a case in both numbers: row 1 holds cases 1 and 6, row 5 holds 5
                // and 10. The case word of `k` labels both.
                for (int k = 1; k <= casesPerNumber; ++k) {
                    html += u"<tr><th class=\"kasus\">"_s + caseWord(cases, k).toHtmlEscaped() +
                            u"</th>"_s;
                    for (const WordEntry &word : words)
                        html += cell(set, word, k) + cell(set, word, k + casesPerNumber);
                    html += freeCells + u"</tr>\n"_s;
                }
                html += u"</tbody>\n"_s;
                write(html); // band by band, so the page is never held whole
                html.clear();
            }
            html += u"</table>\n</section>\n"_s;
        }
    }
    // Sends what has gathered since the last band and closes the last page. There is at least one
    // page even without sets, so the div closed here was always opened.
    write(html + u"</div>\n</body>\n</html>\n"_s);
}

} // namespace beugung
