#include "declension_table.h"

#include "data/case_table.h"
#include "drill/expected_form.h"

#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int casesPerNumber = CaseTable::size / 2; // cases 1..5 Singular, 6..10 Plural
constexpr std::size_t wordsPerBand = 3;             // words side by side on the HTML page

QString genderLabel(GenderCode gender)
{
    switch (gender) {
    case GenderCode::Masculine:
        return u"m"_s;
    case GenderCode::Feminine:
        return u"f"_s;
    case GenderCode::Common:
        return u"m/f"_s;
    case GenderCode::Neuter:
        return u"n"_s;
    }
    return u"m"_s;
}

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
    return table.name(k).section(u' ', 1);
}

QString counted(qsizetype count, const QString &one, const QString &many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString wordCountText(qsizetype count)
{
    return counted(count, u"Vokabel"_s, u"Vokabeln"_s);
}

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
    for (char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing &&
            category != QChar::Other_Format)
            ++width;
    }
    return width;
}

QList<qsizetype> columnWidths(const std::vector<QStringList> &rows)
{
    QList<qsizetype> widths;
    for (const QStringList &row : rows) {
        widths.resize(std::max(widths.size(), row.size()));
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths.at(c), displayWidth(row.at(c)));
    }
    return widths;
}

// Columns two blanks apart, each as wide as its widest cell; no blanks at a line's end.
QString alignedRows(const std::vector<QStringList> &rows, const QList<qsizetype> &widths)
{
    QString text;
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += u"  "_s;
            line += row.at(c);
            if (c + 1 < row.size())
                line += QString(widths.at(c) - displayWidth(row.at(c)), u' ');
        }
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}

QString sourcesText(const LoadDiagnostics &diagnostics, std::size_t i, const DeclensionSet &set)
{
    const IndexLine &entry = diagnostics.sets.at(i).entry;
    return u"Endungen: "_s + entry.endingsPath + u", Wörter: "_s + entry.wordsPath + u", "_s +
           wordCountText(static_cast<qsizetype>(set.words.size()));
}

} // namespace

QString declensionTableText(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics)
{
    const CaseTable cases = filledCaseTable();
    QString text = u"Deklinationstabelle zu "_s + indexName + u": "_s + overviewText(sets) + u'\n';
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const DeclensionSet &set = sets[i];
        text += u"\nSatz "_s + QString::number(i + 1) + u": "_s + set.name + u'\n' +
                sourcesText(diagnostics, i, set) + u"\n\n"_s;
        std::vector<QStringList> rows(2);
        rows[0] << u"Genus"_s;
        rows[1] << QString();
        for (int k = 1; k <= CaseTable::size; ++k) {
            rows[0] << caseWord(cases, k);
            rows[1] << numberWord(cases, k);
        }
        for (const WordView word : set.words) {
            QStringList row{genderLabel(word.gender)};
            for (int k = 1; k <= CaseTable::size; ++k)
                row << expectedForm(set.endings, word, k);
            rows.push_back(row);
        }
        const QList<qsizetype> widths = columnWidths(rows);
        QStringList rule; // under the heading, as wide as each column
        for (qsizetype width : widths)
            rule << QString(width, u'-');
        rows.insert(rows.begin() + 2, rule);
        text += alignedRows(rows, widths);
        if (set.words.empty())
            text += u"(keine Vokabeln)\n"_s;
    }
    return text;
}

QString declensionTableHtml(const QString &indexName, const DeclensionSets &sets,
                            const LoadDiagnostics &diagnostics)
{
    const CaseTable cases = filledCaseTable();
    const QString title = QString(u"Deklinationstabelle zu "_s + indexName).toHtmlEscaped();
    QString html = uR"(<!DOCTYPE html>
<html lang="de">
<head>
<meta charset="utf-8">
<title>)"_s + title +
                   uR"(</title>
<style>
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; margin: 2em; }
h1 { font-size: 15pt; margin-bottom: 0.2em; }
h2 { font-size: 12pt; margin: 1.4em 0 0.2em; break-after: avoid; }
p { margin: 0.2em 0 0.8em; }
p.quellen { color: #555; font-size: 8.5pt; }
table { border-collapse: collapse; table-layout: fixed; width: 100%; }
col.kasus { width: 13%; }
th, td { border: 1px solid #999; padding: 0.12em 0.4em; text-align: left; overflow-wrap: anywhere; }
th { font-weight: normal; }
th.wort { background: #e8e8e8; font-weight: bold; border-top: 2px solid #555; }
th.wort span { font-weight: normal; margin-left: 0.5em; }
th.zahl { background: #f4f4f4; color: #444; font-size: 8.5pt; }
th.kasus { font-weight: bold; }
td.frei, th.frei { border: none; background: none; }
td.leer { color: #777; font-style: italic; }
tbody { break-inside: avoid; }
@media print { body { margin: 0; } section + section { break-before: page; } }
</style>
</head>
<body>
<h1>)"_s + title + u"</h1>\n<p>"_s +
                   overviewText(sets) + u"</p>\n"_s;
    const QString singular = numberWord(cases, 1).toHtmlEscaped();
    const QString plural = numberWord(cases, casesPerNumber + 1).toHtmlEscaped();
    QString columns = u"<colgroup><col class=\"kasus\">"_s;
    for (std::size_t w = 0; w < 2 * wordsPerBand; ++w)
        columns += u"<col>"_s;
    columns += u"</colgroup>\n"_s;

    for (std::size_t i = 0; i < sets.size(); ++i) {
        const DeclensionSet &set = sets[i];
        html += u"<section>\n<h2>"_s + set.name.toHtmlEscaped() +
                u"</h2>\n<p class=\"quellen\">"_s +
                sourcesText(diagnostics, i, set).toHtmlEscaped() + u"</p>\n<table>\n"_s + columns;
        if (set.words.empty())
            html += u"<tbody><tr><td class=\"leer\" colspan=\"%1\">keine Vokabeln</td></tr>"
                    u"</tbody>\n"_s.arg(1 + 2 * wordsPerBand);
        // Bands of a few words side by side, each word with a Singular and a Plural column.
        for (std::size_t first = 0; first < set.words.size(); first += wordsPerBand) {
            const std::size_t end = std::min(first + wordsPerBand, set.words.size());
            const int blanks = 2 * static_cast<int>(first + wordsPerBand - end);
            const QString freeCells =
                blanks ? u"<td class=\"frei\" colspan=\"%1\"></td>"_s.arg(blanks) : QString();
            html += u"<tbody>\n<tr><th class=\"frei\"></th>"_s;
            for (std::size_t w = first; w < end; ++w)
                html += u"<th class=\"wort\" colspan=\"2\">"_s +
                        set.words[w].nominative.toString().toHtmlEscaped() + u"<span>"_s +
                        genderLabel(set.words[w].gender) + u"</span></th>"_s;
            html += freeCells + u"</tr>\n<tr><th class=\"frei\"></th>"_s;
            for (std::size_t w = first; w < end; ++w)
                html += u"<th class=\"zahl\">"_s + singular + u"</th><th class=\"zahl\">"_s +
                        plural + u"</th>"_s;
            html += freeCells + u"</tr>\n"_s;
            for (int k = 1; k <= casesPerNumber; ++k) {
                html +=
                    u"<tr><th class=\"kasus\">"_s + caseWord(cases, k).toHtmlEscaped() + u"</th>"_s;
                for (std::size_t w = first; w < end; ++w)
                    html += u"<td>"_s + expectedForm(set.endings, set.words[w], k).toHtmlEscaped() +
                            u"</td><td>"_s +
                            expectedForm(set.endings, set.words[w], k + casesPerNumber)
                                .toHtmlEscaped() +
                            u"</td>"_s;
                html += freeCells + u"</tr>\n"_s;
            }
            html += u"</tbody>\n"_s;
        }
        html += u"</table>\n</section>\n"_s;
    }
    return html + u"</body>\n</html>\n"_s;
}
