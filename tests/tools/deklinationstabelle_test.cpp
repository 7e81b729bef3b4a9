// SPDX-License-Identifier: GPL-3.0-or-later
// deklinationstabelle: the forms "Prüfen" expects as a table, every warning about what the trainer
// accepts but a teacher rarely means, the Load command's failures, and the HTML worksheet.
#include "tools/tool_process.h"

#include "support/temp_files.h"

#include <QFile>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

// The build defines this macro as a string literal holding the path of the built tool.
// QStringLiteral needs a literal, so a macro that expands to anything else does not compile here.
const QString program = QStringLiteral(DEKLINATIONSTABELLE_EXE);

const QByteArray aEndings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});

// The tool is tested from outside: a test writes a small course into the folder, runs the real
// program and looks at its exit code, its two output streams and, with --html, the written file.
// The exit codes are 0 for a clean course, 2 for a table with warnings and 1 for a failure.
class Deklinationstabelle : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so files written by one test are not
    // there for the next.
    TempFolder folder;

    // The tool is run from the temporary folder, so a test can name its index and its HTML file
    // without a path, and the messages expected below show the same short names.
    ToolRun run(QStringList arguments) { return runTool(program, arguments, folder.path()); }
};

// The first ending is never used (case 1 is the nominative), the Akkusativ Singular of a neuter
// is its nominative, and every other form is stem plus ending, a neuter's plural included. The
// Singular and the Plural stand in two blocks, so a terminal of 100 columns shows them whole.
TEST_F(Deklinationstabelle, PrintsEveryFormPruefenExpectsAsAnAlignedTable)
{
    // The second set's name holds a comma and therefore stands in quotes; without them the line
    // would split into four items and "gemischt" would be taken for the word file.
    folder.write(u"kurs.ind"_s,
                 crlfLines({"a.txt,a-Deklination,a-w.txt", "o.txt,\"o-Deklination, gemischt\","
                                                           "o-w.txt"}));
    // All ten endings on one line, parted by commas, while o.txt has one to a line: both layouts
    // must read alike. The "-" in first place appears nowhere in the expected table, which shows
    // that the first ending is not used.
    folder.write(u"a.txt"_s, QByteArray("-,ae,ae,am,a,ae,arum,is,as,is\r\n"));
    // Four lines but three words, since the "#" line is not counted. The long i of fīlia is two
    // bytes in UTF-8 but one column on the screen, so padding by bytes would push its row out of
    // line.
    folder.write(u"a-w.txt"_s, crlfLines({"rosa,ros,f",
                                          "f\xC4\xAB"
                                          "lia,f\xC4\xAB"
                                          "li,f",
                                          "incola,incol,m/f", "# Ende"}));
    folder.write(u"o.txt"_s, crlfLines({"us", "i", "o", "um", "o", "i", "orum", "is", "os", "is"}));
    // The neuter in the Plural shows the plain rule at work: templ + os gives "templos", the form
    // the trainer asks for, though a Latin grammar has "templa".
    folder.write(u"o-w.txt"_s, crlfLines({"dominus,domin,m", "templum,templ,n"}));

    const ToolRun result = run({u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, QByteArray());
    // The whole output is compared, so blanks count. A column is as wide as its widest cell or
    // heading, with two blanks between columns and none after the last. The first block leads with
    // the gender, the second repeats the word, because a row of the Plural block would otherwise
    // not say which word it declines.
    EXPECT_EQ(QString::fromUtf8(result.out),
              uR"(Deklinationstabelle zu kurs.ind: 2 Sätze, 5 Vokabeln

Satz 1: a-Deklination
Endungen: a.txt, Wörter: a-w.txt, 3 Vokabeln

Genus  Nominativ  Genitiv   Dativ     Akkusativ  Ablativ
       Singular   Singular  Singular  Singular   Singular
-----  ---------  --------  --------  ---------  --------
f      rosa       rosae     rosae     rosam      rosa
f      fīlia      fīliae    fīliae    fīliam     fīlia
m/f    incola     incolae   incolae   incolam    incola

Wort    Nominativ  Genitiv    Dativ    Akkusativ  Ablativ
        Plural     Plural     Plural   Plural     Plural
------  ---------  ---------  -------  ---------  -------
rosa    rosae      rosarum    rosis    rosas      rosis
fīlia   fīliae     fīliarum   fīliis   fīlias     fīliis
incola  incolae    incolarum  incolis  incolas    incolis

Satz 2: o-Deklination, gemischt
Endungen: o.txt, Wörter: o-w.txt, 2 Vokabeln

Genus  Nominativ  Genitiv   Dativ     Akkusativ  Ablativ
       Singular   Singular  Singular  Singular   Singular
-----  ---------  --------  --------  ---------  --------
m      dominus    domini    domino    dominum    domino
n      templum    templi    templo    templum    templo

Wort     Nominativ  Genitiv    Dativ    Akkusativ  Ablativ
         Plural     Plural     Plural   Plural     Plural
-------  ---------  ---------  -------  ---------  -------
dominus  domini     dominorum  dominis  dominos    dominis
templum  templi     templorum  templis  templos    templis
)"_s);
}

TEST_F(Deklinationstabelle, ASetWithoutWordsShowsItsHeadingAlone)
{
    folder.write(u"kurs.ind"_s, crlfLines({"a.txt,Leer,w.txt"}));
    folder.write(u"a.txt"_s, aEndings);
    folder.write(u"w.txt"_s, crlfLines({"# noch nichts"}));
    const ToolRun result = run({u"kurs.ind"_s});
    // A set without words is a warning and not a failure: the table is still printed, but the exit
    // code is 2.
    EXPECT_EQ(result.exitCode, 2);
    // With no rows the headings alone set the widths: "Dativ" is five letters, yet its Plural
    // column is six wide because of "Plural" below it. Only the end of the output is compared.
    EXPECT_TRUE(QString::fromUtf8(result.out)
                    .endsWith(u"Endungen: a.txt, Wörter: w.txt, 0 Vokabeln\n\n"
                              "Genus  Nominativ  Genitiv   Dativ     Akkusativ  Ablativ\n"
                              "       Singular   Singular  Singular  Singular   Singular\n"
                              "-----  ---------  --------  --------  ---------  --------\n\n"
                              "Wort  Nominativ  Genitiv  Dativ   Akkusativ  Ablativ\n"
                              "      Plural     Plural   Plural  Plural     Plural\n"
                              "----  ---------  -------  ------  ---------  -------\n"
                              "(keine Vokabeln)\n"_s))
        << result.out.toStdString();
}

// One row of the warning table. A case names just the files that differ from the good course, so
// its data show what sets off the warning.
struct WarningCase {
    const char *name;
    std::map<QString, QByteArray> files; // replacing or adding to the good course below
    // UTF-16 text ending in a null, as u"" literals give it; the test turns it into a QString with
    // fromUtf16, which reads up to that null.
    const char16_t *warnings;            // the whole of stderr
};

// googletest finds this function through the argument's namespace and uses it to describe a
// parameter. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const WarningCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one the fixture already has.
class Warnings : public Deklinationstabelle, public ::testing::WithParamInterface<WarningCase> {};

// A good one-set course, changed by each case so that it triggers its warnings and nothing else.
TEST_P(Warnings, NameFileAndLineAndGiveExitCodeTwo)
{
    // This course gives no warnings of its own. It must stay so, because stderr is compared as a
    // whole and a stray warning here would break the cases.
    std::map<QString, QByteArray> files{{u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"})},
                                        {u"e.txt"_s, aEndings},
                                        {u"w.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m"})}};
    // Assigning through the map replaces a file of the same name and adds one that is new: "w.txt"
    // takes the place of the good word list, while "leer.txt" comes on top. The files are written
    // only after this merge, so each is written once.
    for (const auto &[name, bytes] : GetParam().files)
        files[name] = bytes;
    for (const auto &[name, bytes] : files)
        folder.write(name, bytes);

    const ToolRun result = run({u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(result.err), QString::fromUtf16(GetParam().warnings));
    // Warnings do not hold back the table: it goes to stdout while they go to stderr.
    EXPECT_TRUE(result.out.startsWith("Deklinationstabelle zu kurs.ind: ")) << result.out.data();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Warnings,
    ::testing::Values(
        WarningCase{"gender_token_outside_the_table",
                    {{u"w.txt"_s, crlfLines({"rosa,ros,F", "nauta,naut,", "via,vi,m/n"})}},
                    u"Warnung: Geschlecht „F“ ist weder m, f, m/f noch n; der Trainer liest es "
                    u"als m (Datei w.txt, Zeile 1)\n"
                    u"Warnung: Geschlecht fehlt; der Trainer liest es als m (Datei w.txt, Zeile "
                    u"2)\n"
                    u"Warnung: Geschlecht „m/n“ ist weder m, f, m/f noch n; der Trainer liest es "
                    u"als m (Datei w.txt, Zeile 3)\n"},
        WarningCase{"quoted_item_with_blanks_at_its_ends",
                    {{u"kurs.ind"_s, crlfLines({"e.txt,\"A \",w.txt"})},
                     {u"w.txt"_s, crlfLines({"rosa,ros,f", "\"nauta\",\" naut\",m"})}},
                    u"Warnung: Eintrag in Anführungszeichen mit Leerzeichen am Anfang oder Ende: "
                    u"„A “ (Datei kurs.ind, Zeile 1)\n"
                    u"Warnung: Eintrag in Anführungszeichen mit Leerzeichen am Anfang oder Ende: "
                    u"„ naut“ (Datei w.txt, Zeile 2)\n"},
        WarningCase{"empty_stem_or_nominative",
                    {{u"w.txt"_s, crlfLines({"rosa,,f", ",naut,m", ",,f"})}},
                    u"Warnung: Stamm leer bei „rosa“ (Datei w.txt, Zeile 1)\n"
                    u"Warnung: Nominativ leer, Stamm „naut“ (Datei w.txt, Zeile 2)\n"
                    u"Warnung: Nominativ und Stamm leer (Datei w.txt, Zeile 3)\n"},
        WarningCase{"set_without_words",
                    {{u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt", "e.txt,Leer,leer.txt"})},
                     {u"leer.txt"_s, QByteArray()}},
                    u"Warnung: Satz „Leer“ wird nie abgefragt: die Wortdatei leer.txt enthält "
                    u"keine Vokabeln (Datei kurs.ind, Zeile 2)\n"},
        WarningCase{"same_nominative_twice_in_one_set",
                    {{u"w.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m", "rosa,ros,f"})}},
                    u"Warnung: Nominativ „rosa“ doppelt im Satz „A“, zuerst in Zeile 1 (Datei "
                    u"w.txt, Zeile 3)\n"},
        WarningCase{"text_after_the_tenth_ending",
                    {{u"e.txt"_s, aEndings + "\r\nVokativ: -e\r\n"}},
                    u"Warnung: Text nach der zehnten Endung wird nie gelesen: „Vokativ: -e“ "
                    u"(Datei e.txt, Zeile 12)\n"},
        // Several at once come in reading order: index, endings file, word file, line by line.
        WarningCase{"several_in_reading_order",
                    {{u"kurs.ind"_s, crlfLines({"e.txt,\" A\",w.txt"})},
                     {u"e.txt"_s, aEndings + "o\r\n"},
                     {u"w.txt"_s, crlfLines({"rosa,ros,f", "rosa,ros,M"})}},
                    u"Warnung: Eintrag in Anführungszeichen mit Leerzeichen am Anfang oder Ende: "
                    u"„ A“ (Datei kurs.ind, Zeile 1)\n"
                    u"Warnung: Text nach der zehnten Endung wird nie gelesen: „o“ (Datei e.txt, "
                    u"Zeile 11)\n"
                    u"Warnung: Geschlecht „M“ ist weder m, f, m/f noch n; der Trainer liest es "
                    u"als m (Datei w.txt, Zeile 2)\n"
                    u"Warnung: Nominativ „rosa“ doppelt im Satz „ A“, zuerst in Zeile 1 (Datei "
                    u"w.txt, Zeile 2)\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// Only the index changes from case to case; the files it can refer to are the same for all of them
// and are written by the test.
struct FailureCase {
    const char *name;
    QByteArray index;
    const char16_t *err;
};

// Same purpose as the printer for WarningCase: a failing case is shown by its name.
void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class Failures : public Deklinationstabelle, public ::testing::WithParamInterface<FailureCase> {};

// The trainer's failure, with its number, then what caused it; no table at all.
TEST_P(Failures, AreTheTrainersWithExitCodeOne)
{
    folder.write(u"e.txt"_s, aEndings);
    // The tenth ending, Ablativ Plural, is left out, so reading runs past the end of the file.
    folder.write(u"neun.txt"_s, crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as"}));
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    // The capital M gives a warning, which lets a case have a warning and a failure in the same
    // run.
    folder.write(u"w-M.txt"_s, crlfLines({"nauta,naut,M"}));
    folder.write(u"kurs.ind"_s, GetParam().index);
    const ToolRun result = run({u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(result.err), QString::fromUtf16(GetParam().err));
    // In two of the cases the first set reads without trouble, yet nothing of it is printed:
    // stdout stays empty unless the whole course has loaded.
    EXPECT_EQ(result.out, QByteArray());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Failures,
    ::testing::Values(
        FailureCase{"nine_endings", crlfLines({"e.txt,A,w.txt", "neun.txt,B,w.txt"}),
                    u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei neun.txt, Zeile 9)\n"
                    u"Die Endungsdatei neun.txt enthält nur 9 Endungen; nötig sind genau zehn, vom "
                    u"Nominativ Singular bis zum Ablativ Plural, durch Kommas oder Zeilenenden "
                    u"getrennt (eine leere Endung als leerer Eintrag).\n"},
        FailureCase{"missing_word_file", crlfLines({"e.txt,A,fehlt.txt"}),
                    u"Fehler Nr. 53: Datei nicht gefunden (Datei fehlt.txt)\n"
                    u"Im Ordner der Index-Datei gibt es keine Datei dieses oder ähnlichen Namens; "
                    u"fehlt sie in der Kopie des Kurses?\n"},
        // What was read before the failure is still checked.
        FailureCase{"warning_before_the_failure",
                    crlfLines({"e.txt,A,w-M.txt", "e.txt,B,w.txt", "e.txt,C"}),
                    u"Warnung: Geschlecht „M“ ist weder m, f, m/f noch n; der Trainer liest es "
                    u"als m (Datei w-M.txt, Zeile 1)\n"
                    u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei kurs.ind, Zeile 3)\n"
                    u"Zeile 3 der Index-Datei ist unvollständig („e.txt,C“): jede Zeile braucht "
                    u"Endungsdatei, Namen des Satzes und Wortdatei, durch Kommas getrennt; hier "
                    u"fehlt die Wortdatei.\n"}),
    [](const auto &info) { return std::string(info.param.name); });

// The hint differs from the one for a missing word file: here the index itself is missing, so the
// text speaks of "the same folder" and not of the folder of the index file.
TEST_F(Deklinationstabelle, AMissingIndexFileIsNotFound)
{
    const ToolRun result = run({u"nichts.ind"_s});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"Fehler Nr. 53: Datei nicht gefunden (Datei nichts.ind)\n"
              u"Im selben Ordner gibt es keine Datei dieses oder ähnlichen Namens; fehlt sie in "
              u"der Kopie des Kurses?\n"_s);
}

// Words stand three to a band, each with a Singular and a Plural column, the five cases as rows.
TEST_F(Deklinationstabelle, HtmlIsOnePrintablePageWithEveryFileTextEscaped)
{
    // The set's name holds a tag and an ampersand, and a word below is "<i>", so a heading and a
    // cell both need escaping.
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,\"<b>Rosen & Co</b>\",w.txt", "e.txt,B,w2.txt"}));
    folder.write(u"e.txt"_s, aEndings);
    // The quoted stem ends at its second quote: the forms expected below are "xae" and "xarum",
    // with no trace of the y, and the gender after the next comma is still read as n.
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "<i>,\"x\"\"y\",n"}));
    // Four words are one more than a band holds, so this set needs a second band with a single
    // word in it.
    folder.write(u"w2.txt"_s, crlfLines({"nauta,naut,m", "via,vi,f", "dea,de,f", "vita,vit,f"}));
    const ToolRun result = run({u"--html"_s, u"blatt.html"_s, u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // With --html the page goes to the file and nothing is printed on stdout.
    EXPECT_EQ(result.out, QByteArray());

    const QString html = QString::fromUtf8(folder.read(u"blatt.html"_s));
    EXPECT_TRUE(html.startsWith(u"<!DOCTYPE html>\n<html lang=\"de\">"_s));
    // One table for each set; a set's bands are the tbody parts inside it.
    EXPECT_EQ(html.count(u"<table>"_s), 2);
    EXPECT_EQ(html.count(u"<tbody>"_s), 3); // 2 words, then 3 + 1
    EXPECT_TRUE(html.contains(u"<h2>&lt;b&gt;Rosen &amp; Co&lt;/b&gt;</h2>"_s));
    // The search is for the complete tag with its closing bracket, so the page's own "<body" and
    // "<tbody>" do not match.
    EXPECT_FALSE(html.contains(u"<b>"_s));
    EXPECT_FALSE(html.contains(u"<i>"_s));
    // The neuter "<i>" with stem "x": its Akkusativ Singular is the nominative, escaped.
    const QString free = u"<td class=\"frei\" colspan=\"2\"></td></tr>\n"_s;
    // The first band in full. It has two words, so one of three places is free, and its two
    // columns are filled by one empty cell with colspan 2 in each row. The second word proves the
    // rule for neuters: x + am would give "xam", but the Akkusativ Singular must be the nominative
    // again, while its Plural is plain x + as.
    const QString firstBand =
        u"<tbody>\n<tr><th class=\"frei\"></th><th class=\"wort\" colspan=\"2\">rosa<span>f</span>"
        "</th><th class=\"wort\" colspan=\"2\">&lt;i&gt;<span>n</span></th>"_s +
        free +
        u"<tr><th class=\"frei\"></th><th class=\"zahl\">Singular</th><th class=\"zahl\">Plural"
        "</th><th class=\"zahl\">Singular</th><th class=\"zahl\">Plural</th>"_s +
        free +
        u"<tr><th class=\"kasus\">Nominativ</th><td>rosa</td><td>rosae</td><td>&lt;i&gt;</td>"
        "<td>xae</td>"_s +
        free +
        u"<tr><th class=\"kasus\">Genitiv</th><td>rosae</td><td>rosarum</td><td>xae</td>"
        "<td>xarum</td>"_s +
        free +
        u"<tr><th class=\"kasus\">Dativ</th><td>rosae</td><td>rosis</td><td>xae</td>"
        "<td>xis</td>"_s +
        free +
        u"<tr><th class=\"kasus\">Akkusativ</th><td>rosam</td><td>rosas</td><td>&lt;i&gt;"
        "</td><td>xas</td>"_s +
        free +
        u"<tr><th class=\"kasus\">Ablativ</th><td>rosa</td><td>rosis</td><td>xa</td>"
        "<td>xis</td>"_s +
        free + u"</tbody>\n</table>\n"_s;
    EXPECT_TRUE(html.contains(firstBand)) << html.toStdString();
    // The band with "vita" alone leaves two places free, two columns each, hence colspan 4.
    EXPECT_TRUE(html.contains(u"<tr><th class=\"kasus\">Ablativ</th><td>vita</td><td>vitis</td>"
                              "<td class=\"frei\" colspan=\"4\"></td></tr>"_s));
    // Checks that the page was written to its end and not cut short.
    EXPECT_TRUE(html.endsWith(u"</body>\n</html>\n"_s));
}

TEST_F(Deklinationstabelle, HtmlThatCannotBeWrittenFails)
{
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"}));
    folder.write(u"e.txt"_s, aEndings);
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f"}));
    // The folder "fehlt" does not exist and the tool does not create it, so the file cannot be
    // opened for writing although the course itself is fine.
    const ToolRun result = run({u"--html"_s, u"fehlt/blatt.html"_s, u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 1);
    // Only the start is compared, because the reason after the colon is not fixed by this test.
    EXPECT_TRUE(result.err.startsWith("Fehler: Die Datei fehlt/blatt.html kann nicht geschrieben "
                                      "werden: "))
        << result.err.toStdString();
}

TEST_F(Deklinationstabelle, HelpAndWrongCallsAreInGerman)
{
    const ToolRun help = run({u"--help"_s});
    // Help that was asked for is no error: it goes to stdout with exit code 0. A call without an
    // index file goes to stderr with exit code 1.
    EXPECT_EQ(help.exitCode, 0);
    const QString text = QString::fromUtf8(help.out);
    EXPECT_TRUE(text.contains(u"--html <DATEI>"_s)) << help.out.toStdString();
    EXPECT_TRUE(text.contains(u"Rückgabewert: 0, wenn alles in Ordnung ist"_s));

    const ToolRun none = run({});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, QByteArray("Bitte genau eine Index-Datei angeben (siehe --help).\n"));
}

// The pages of a worksheet: for each page, each set piece's heading and number of bands.
std::vector<std::vector<std::pair<QString, int>>> piecesPerPage(const QString &html)
{
    std::vector<std::vector<std::pair<QString, int>>> pages;
    // The text before the first page's div becomes part 0 and holds the head of the document, so
    // the loop starts at 1. The same holds for the sections inside a page.
    const QStringList parts = html.split(u"<div class=\"seite\">"_s);
    for (qsizetype p = 1; p < parts.size(); ++p) {
        pages.emplace_back();
        const QStringList sections = parts.at(p).split(u"<section>\n<h2>"_s);
        // The piece begins just after "<h2>", so everything up to "</h2>" is the heading, still
        // escaped as in the file. Counting "<tbody>" then gives the bands of this piece.
        for (qsizetype s = 1; s < sections.size(); ++s)
            pages.back().emplace_back(sections.at(s).section(u"</h2>"_s, 0, 0),
                                      static_cast<int>(sections.at(s).count(u"<tbody>"_s)));
    }
    return pages;
}

// A teacher prints the key and the pupils' sheet on A4; small sets share a page, and a set that
// goes on to the next page never leaves a single band (three words) behind or ahead.
TEST_F(Deklinationstabelle, WorksheetPagesAreA4WithoutALoneBandOfASet)
{
    // The nominatives are numbered, rosa0 to rosa15, since equal ones would be reported as double
    // and the run would end with 2 instead of the 0 demanded below. Sixteen words make five full
    // bands and one with a single word.
    QByteArray big; // 16 words: six bands
    for (int i = 0; i < 16; ++i)
        big += "rosa" + QByteArray::number(i) + ",ros,f\r\n";
    folder.write(u"e.txt"_s, aEndings);
    folder.write(u"gross.txt"_s, big);
    folder.write(u"klein.txt"_s, crlfLines({"via,vi,f", "vita,vit,f"})); // one band
    // The small sets stand before the big one, so the big one starts where they leave off. All six
    // read the same word file, which gives no warning because doubles are looked for only within
    // one set.
    QByteArray index;
    for (int i = 0; i < 6; ++i)
        index += "e.txt,Klein" + QByteArray::number(i) + ",klein.txt\r\n";
    index += "e.txt,Gross,gross.txt\r\n";
    folder.write(u"kurs.ind"_s, index);

    // The key and the blank sheet have to be divided into pages by the same rules. The second run
    // overwrites the first run's file, so the file is read again inside the loop.
    for (const bool blank : {false, true}) {
        QStringList arguments{u"--html"_s, u"blatt.html"_s, u"kurs.ind"_s};
        if (blank)
            arguments << u"--leer"_s;
        // ASSERT and not EXPECT: after a failed run the file would be missing or left from the
        // round before, and the checks below would judge the wrong page.
        ASSERT_EQ(run(arguments).exitCode, 0);
        const QString html = QString::fromUtf8(folder.read(u"blatt.html"_s));
        EXPECT_TRUE(html.contains(u"@page { size: A4; margin: 14mm 12mm; }"_s));
        int bigBands = 0;
        int bigPieces = 0;
        int pagesWithSmallSets = 0;
        for (const auto &page : piecesPerPage(html)) {
            bool small = false;
            for (const auto &[heading, bands] : page) {
                // Matches both "Gross" and its continuation "Gross (Fortsetzung)", so the pieces
                // of the big set are added up together.
                if (heading.startsWith(u"Gross"_s)) {
                    // Six bands may be split 2 + 4, 3 + 3 or 4 + 2; a split of 1 + 5 or 5 + 1
                    // fails here.
                    EXPECT_GE(bands, 2) << "blank " << blank << ": a lone band of the big set";
                    bigBands += bands;
                    ++bigPieces;
                } else {
                    EXPECT_EQ(bands, 1);
                    small = true;
                }
            }
            // A page counts once, however many small sets it holds.
            pagesWithSmallSets += small ? 1 : 0;
        }
        // The pieces must add up to the six bands of the whole set, so no band is lost or printed
        // twice at the page break.
        EXPECT_EQ(bigBands, 6);
        EXPECT_EQ(bigPieces, 2) << "the big set goes over two pages";
        EXPECT_EQ(html.count(u"<h2>Gross (Fortsetzung)</h2>"_s), 1);
        EXPECT_LE(pagesWithSmallSets, 2) << "six small sets share pages";
    }
}

// The pupils' sheet: the same tables with only the nominative singular filled in.
TEST_F(Deklinationstabelle, TheBlankSheetLeavesEveryFormButTheNominativeSingularEmpty)
{
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"}));
    folder.write(u"e.txt"_s, aEndings);
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "nauta,naut,m"}));
    // The title holds a tag and an ampersand because it is put into the page twice, as title and
    // as heading, and must be escaped in both places.
    const ToolRun result = run({u"--html"_s, u"blatt.html"_s, u"--leer"_s, u"--titel"_s,
                                u"Klassenarbeit <7b> & Co"_s, u"kurs.ind"_s});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QString html = QString::fromUtf8(folder.read(u"blatt.html"_s));
    EXPECT_TRUE(html.contains(u"<title>Klassenarbeit &lt;7b&gt; &amp; Co</title>"_s));
    EXPECT_TRUE(html.contains(u"<h1>Klassenarbeit &lt;7b&gt; &amp; Co</h1>"_s));
    EXPECT_TRUE(html.contains(u"<body class=\"leer\">"_s));
    // The cells stay in place and are only empty, so the pupils have room to write and the columns
    // match the key. The Nominativ Plural is left empty too.
    EXPECT_TRUE(
        html.contains(u"<tr><th class=\"kasus\">Nominativ</th><td>rosa</td><td></td>"
                      "<td>nauta</td><td></td><td class=\"frei\" colspan=\"2\"></td></tr>"_s))
        << html.toStdString();
    EXPECT_TRUE(html.contains(u"<tr><th class=\"kasus\">Genitiv</th><td></td><td></td><td></td>"
                              "<td></td><td class=\"frei\" colspan=\"2\"></td></tr>"_s));
    // Forms that differ from the nominative singular. The Ablativ "rosa" could not be looked for
    // in this way, because the same letters stand on the sheet as the given word.
    for (const QString &form : {u"rosae"_s, u"rosam"_s, u"nautarum"_s, u"nautis"_s})
        EXPECT_FALSE(html.contains(form)) << form.toStdString();
    // The words and their genders head the columns, as on the key.
    EXPECT_TRUE(html.contains(u"<th class=\"wort\" colspan=\"2\">nauta<span>m</span></th>"_s));

    // --leer only changes the worksheet, so without --html it is refused with exit code 1 and a
    // message that names the option it needs.
    const ToolRun withoutSheet = run({u"--leer"_s, u"kurs.ind"_s});
    EXPECT_EQ(withoutSheet.exitCode, 1);
    EXPECT_TRUE(withoutSheet.err.contains("--html")) << withoutSheet.err.toStdString();
}

// Columns of the display, not bytes: a line of the table must fit a terminal of 100 columns.
qsizetype widestLine(const QByteArray &out)
{
    qsizetype widest = 0;
    // toUcs4 counts code points, so "ī" is one column, where the UTF-8 bytes would count two and
    // make a line with long vowels look too wide.
    for (const QString &line : QString::fromUtf8(out).split(u'\n'))
        widest = std::max(widest, static_cast<qsizetype>(line.toUcs4().size()));
    return widest;
}

TEST_F(Deklinationstabelle, TheTableFitsOneHundredColumnsEvenForVeryLongWords)
{
    // The index is given with its full path, so this run does not need the temporary folder as its
    // working directory.
    const ToolRun bundled =
        runTool(program, {QStringLiteral(BEUGUNG_COURSE_DIR) + u"/Latein.ind"_s});
    EXPECT_EQ(bundled.exitCode, 0);
    EXPECT_LE(widestLine(bundled.out), 100);

    // Too long for a block of six columns: one case per line instead.
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,w.txt"}));
    folder.write(u"e.txt"_s, aEndings);
    // The nominative has 36 letters. Five columns of that width would come to about 180, far over
    // the limit of 100.
    folder.write(u"w.txt"_s, crlfLines({"rosa,ros,f", "Hippopotomonstrosesquippedaliophobia,"
                                                      "Hippopotomonstrosesquippedaliophobi,f"}));
    const ToolRun result = run({u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_LE(widestLine(result.out), 100) << result.out.toStdString();
    // One long word changes the layout for the short word as well: "rosa" is in the same set and
    // is listed case by case too. The labels are padded to the longest, "Nominativ Singular" with
    // 18 letters, plus two blanks.
    EXPECT_TRUE(result.out.contains("rosa (f)\n"
                                    "  Nominativ Singular  rosa\n"
                                    "  Genitiv Singular    rosae\n"))
        << result.out.toStdString();
    EXPECT_TRUE(
        result.out.contains("  Genitiv Plural      Hippopotomonstrosesquippedaliophobiarum\n"));
}

TEST_F(Deklinationstabelle, AnIndexWithoutSetsWarns)
{
    // An empty index can be read without error, so this is a warning with exit code 2 and a table
    // heading with 0 sets, unlike an index that does not exist, which ends with 1.
    folder.write(u"leer.ind"_s, QByteArray());
    const ToolRun result = run({u"leer.ind"_s});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"Warnung: Die Index-Datei nennt keinen Satz; der Trainer hat nichts abzufragen "
              u"(Datei leer.ind, Zeile 1)\n"_s);
    EXPECT_TRUE(result.out.startsWith("Deklinationstabelle zu leer.ind: 0 S\xC3\xA4tze"));
}

// A nominative holding terminal escapes (retitle, clear the screen) is shown, never obeyed.
TEST_F(Deklinationstabelle, ShowsControlCharactersEscaped)
{
    // ESC ]0; up to BEL sets the window title of many terminals, and ESC [2J clears the screen.
    // The set's name carries the first, the word and its gender the second.
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,\"Satz\x1b]0;gehackt\x07\",w.txt"}));
    folder.write(u"e.txt"_s, aEndings);
    // The gender is deliberately not one of the known ones: its warning quotes it, which brings
    // text from the file onto stderr as well.
    folder.write(u"w.txt"_s, crlfLines({"rosa\x1b[2J,ros,F\x1b[2J"}));
    const ToolRun result = run({u"kurs.ind"_s});
    EXPECT_EQ(result.exitCode, 2);
    // Both streams can end up on a terminal, so neither may hold a raw ESC or BEL.
    for (const QByteArray &stream : {result.out, result.err}) {
        EXPECT_FALSE(stream.contains('\x1b')) << stream.toStdString();
        EXPECT_FALSE(stream.contains('\x07'));
    }
    // The doubled backslash stands for one real backslash: the tool prints the four visible
    // characters \x1b in place of the single ESC byte, and the rest of the sequence as plain text.
    EXPECT_TRUE(result.out.contains("Satz 1: Satz\\x1b]0;gehackt\\x07\n"));
    EXPECT_TRUE(result.out.contains("rosa\\x1b[2J"));
    // The literal is split before the F because a hex escape takes in every hex digit that
    // follows: "\x9EF" would be read as one number and not as the last byte of the opening quote
    // mark and a letter.
    EXPECT_TRUE(result.err.contains("Geschlecht \xE2\x80\x9E"
                                    "F\\x1b[2J"))
        << result.err.toStdString();
}

// Needs no temporary folder and so no fixture. It has a suite name of its own because googletest
// does not allow TEST and TEST_F in the same suite.
TEST(BundledCourse, HasItsFullTableAndNoWarnings)
{
    const ToolRun result =
        runTool(program, {QStringLiteral(BEUGUNG_COURSE_DIR) + u"/Latein.ind"_s});
    EXPECT_EQ(result.exitCode, 0);
    // An empty stderr is the stricter check: a course delivered with the program must not set off
    // even one of the warnings tested above.
    EXPECT_EQ(result.err, QByteArray());
    EXPECT_TRUE(result.out.startsWith("Deklinationstabelle zu Latein.ind: ")) << result.out.data();
}

} // namespace
