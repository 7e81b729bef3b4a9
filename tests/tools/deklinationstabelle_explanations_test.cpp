// SPDX-License-Identifier: GPL-3.0-or-later
// deklinationstabelle after a failure: below the trainer's "Fehler Nr. N" line, the cause found in
// the failing file and its fix; and the warnings for what loads but is likely unintended.
#include "tools/tool_process.h"

#include "support/native_files.h"
#include "support/temp_files.h"

#include <QFile>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the built tool on small courses written to a temporary folder and checks its exit code and
// what it tells the teacher on stderr. A course is an index, kurs.ind, whose lines name an ending
// file, a label and a word file. Two tables of cases drive the two parameterised suites:
// Explanations looks for pieces of text anywhere in stderr, while Causes compares whole lines from
// the top, so it also fixes the order of the messages. Two single tests cover what the tables
// cannot express, a message that must come exactly once and a symbolic link that leads to itself.
// Exit code 1 stands for a course that fails, 2 for one that loads with warnings and 0 for one
// with nothing to report.
const QString program = QStringLiteral(DEKLINATIONSTABELLE_EXE);

// The good ending file holds ten items because the tool demands exactly ten; with fewer, the
// course would fail for a reason that the case is not about.
const QByteArray endings = crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", "as", "is"});
// Two complete entries of nominative, stem and gender. The reader counts items and not lines, so a
// file loads when its items come out in threes; here they are 2 × 3 = 6.
const QByteArray words = crlfLines({"rosa,ros,f", "nauta,naut,m"});

QByteArray wordLines(int count, const char *last)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "w" + QByteArray::number(i) + ",s" + QByteArray::number(i) + ",f\r\n";
    // `last` is passed without a line end, which is added here.
    return bytes + last + "\r\n";
}

// Gives the bytes of a text file saved as UTF-16 little endian: the mark FF FE, then two bytes for
// each code unit, so ASCII letters are each followed by a zero byte.
QByteArray utf16WithMark(const QString &text)
{
    // The encoder leaves out the byte order mark unless WriteBom is set, and the files would then
    // lack the mark that this helper's name promises.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // encode() returns a proxy that does its work when it is converted, here to the QByteArray of
    // the return type, while `encoder` and `text` are both still alive.
    return encoder.encode(text);
}

struct CourseFile {
    // Relative to the course folder and with forward slashes; it may have a folder part, as in
    // "kurs/a-woerter.txt", though the index of that case writes it with a backslash.
    const char16_t *name;
    // Written as they are, so a case decides on line ends and encoding itself.
    QByteArray bytes;
};

// One row of the Explanations table: the files of a course that has something wrong with it, and
// what the tool must say about it.
struct ExplanationCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // ASCII letters, digits and underscores.
    const char *name;
    std::vector<CourseFile> files; // besides e.txt and w.txt, which every case has
    // The whole content of kurs.ind. It is kept as bytes because some cases need stray line breaks
    // or UTF-16 in it.
    QByteArray index;
    // 1 where the trainer's failure line is expected, 2 where the course loads and the text is a
    // warning.
    int exitCode;
    // Matched as substrings, in no particular order. A "\n" inside a text ties two lines together:
    // "…Zeile 2)\nZeile 2 ist leer" proves that the explanation comes directly below the failure
    // line.
    std::vector<const char16_t *> told; // each must appear in stderr
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter of
// a failed case; without it, the message would hold a dump of the struct's bytes.
void PrintTo(const ExplanationCase &c, std::ostream *os)
{
    *os << c.name;
}

// GoogleTest makes a new fixture object for each case, and with it a new folder. The cases depend
// on that, since the tool lists similar names from the folder and files left by another case would
// turn up there.
class Explanations : public ::testing::TestWithParam<ExplanationCase> {
protected:
    TempFolder folder;
};

// Writes the course, runs the tool on it once, and then looks for each expected text on its own,
// so that one missing text does not hide the others.
TEST_P(Explanations, TellTheTeacherWhatToFix)
{
    const ExplanationCase &c = GetParam();
    folder.write(u"e.txt"_s, endings);
    // Present even where the index does not name it, which can matter: in
    // "names_that_differ_only_in_case" this w.txt is the third of the files listed, beside the
    // W.TXT and W.txt of the case itself. That case therefore needs a file system that tells upper
    // from lower case.
    folder.write(u"w.txt"_s, words);
    for (const CourseFile &file : c.files)
        folder.write(QString::fromUtf16(file.name), file.bytes);
    folder.write(u"kurs.ind"_s, c.index);
    // The index is given by its bare name, with the course folder as the working folder, so
    // messages say "kurs.ind" and the expected texts need not know the temporary path.
    const ToolRun result = runTool(program, {u"kurs.ind"_s}, folder.path());
    // EXPECT and not ASSERT, so after a wrong exit code the texts are still checked and a failing
    // check prints the whole stderr.
    EXPECT_EQ(result.exitCode, c.exitCode);
    const QString err = QString::fromUtf8(result.err);
    for (const char16_t *text : c.told)
        EXPECT_TRUE(err.contains(QString::fromUtf16(text))) << err.toStdString();
}

// Whether a faulty word file fails or merely warns depends on its item count. Two lines like
// "rosa;ros;f" are two items, too few for an entry, so the course fails with 1; three such lines
// make one full entry, so it loads with 2. An empty line counts as an item: "rosa,ros,f", an empty
// line and "nauta,naut,m" give 3 + 1 + 3 = 7 items and fail, while an empty line followed by "#"
// and "nur eine Notiz" gives 3 + 1 + 1 + 1 = 6 and loads. Changing the number of lines in a case
// can therefore change its exit code.
INSTANTIATE_TEST_SUITE_P(
    Cases, Explanations,
    ::testing::Values(
        ExplanationCase{"empty_line_after_the_last_word",
                        {{u"leer.txt", "rosa,ros,f\r\n\r\n"}},
                        crlfLines({"e.txt,A,leer.txt"}),
                        1,
                        {u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei leer.txt, Zeile 2)\n"
                         u"Zeile 2 ist leer und muss weg: der Trainer liest auch eine leere Zeile "
                         u"als Eintrag"}},
        ExplanationCase{
            "empty_lines_after_the_last_index_line",
            {},
            "e.txt,A,w.txt\r\n\r\n\r\n",
            1,
            {u"(Datei kurs.ind, Zeile 3)\n", u"Die Zeilen 2 bis 3 sind leer und müssen weg"}},
        ExplanationCase{"hash_line_after_255_words",
                        {{u"voll.txt", wordLines(255, "# Ende")}},
                        crlfLines({"e.txt,A,voll.txt"}),
                        1,
                        {u"Fehler Nr. 6: Überlauf (Datei voll.txt, Zeile 256)\n",
                         u"schon 255 Vokabeln", u"Bitte die „#“-Zeile löschen"}},
        ExplanationCase{"256_words",
                        {{u"voll.txt", wordLines(255, "zu,viel,n")}},
                        crlfLines({"e.txt,A,voll.txt"}),
                        1,
                        {u"mehr als 255 Vokabeln", u"auf zwei Wortdateien verteilen"}},
        ExplanationCase{"fewer_than_ten_endings",
                        {{u"acht.txt", "a,ae,ae,am,a,ae,arum,is\r\n"}},
                        crlfLines({"acht.txt,A,w.txt"}),
                        1,
                        {u"Die Endungsdatei acht.txt enthält nur 8 Endungen; nötig sind genau "
                         u"zehn"}},
        ExplanationCase{
            "eight_endings_and_an_empty_line",
            {{u"acht.txt", crlfLines({"a", "ae", "ae", "am", "a", "ae", "arum", "is", ""})}},
            crlfLines({"acht.txt,A,w.txt"}),
            1,
            {u"Die Endungsdatei acht.txt enthält nur 9 Endungen, davon eine leere aus "
             u"der leeren Zeile 9; nötig sind genau zehn"}},
        // Spreadsheet CSV exports end lines with a comma: the line with it is at fault, not the
        // one where the file runs out.
        ExplanationCase{"word_line_ending_in_a_comma",
                        {{u"csv.txt", crlfLines({"rosa,ros,f,", "nauta,naut,m"})}},
                        crlfLines({"e.txt,A,csv.txt"}),
                        1,
                        {u"(Datei csv.txt, Zeile 2)\nZeile 1 hat 4 Einträge statt 3 "
                         u"(„rosa,ros,f,“), so verrutschen alle folgenden",
                         u"Das Komma am Zeilenende macht einen leeren Eintrag mehr: bitte es "
                         u"löschen."}},
        // The same export of an index: the empty item after the comma is read as the next
        // set's ending file.
        ExplanationCase{"index_lines_all_ending_in_a_comma",
                        {},
                        crlfLines({"e.txt,A,w.txt,", "e.txt,B,w.txt,", "e.txt,C,w.txt,"}),
                        1,
                        {u"(Datei kurs.ind, Zeile 1: Name der Endungsdatei fehlt)\n"
                         u"Die Zeilen 1 bis 3 enden mit einem Komma (so schreiben "
                         u"Tabellenprogramme ihre CSV-Dateien); der Trainer liest dahinter je "
                         u"einen leeren Eintrag mehr, so verrutschen alle folgenden. Bitte die "
                         u"Kommas am Zeilenende löschen.\n"}},
        ExplanationCase{"index_line_ending_in_a_comma",
                        {},
                        crlfLines({"e.txt,A,w.txt,", "e.txt,B,w.txt"}),
                        1,
                        {u"Name der Endungsdatei fehlt)\nZeile 1 der Index-Datei hat 4 Einträge "
                         u"statt 3 („e.txt,A,w.txt,“), so verrutschen alle folgenden",
                         u"Das Komma am Zeilenende macht einen leeren Eintrag mehr: bitte es "
                         u"löschen."}},
        // No item too many: the name itself is missing.
        ExplanationCase{"index_line_without_a_word_file",
                        {},
                        crlfLines({"e.txt,A,"}),
                        1,
                        {u"In Zeile 1 der Index-Datei fehlt der Name für die Wortdatei (zwei "
                         u"Kommas hintereinander oder ein Komma am Zeilenende?)"}},
        ExplanationCase{"index_line_with_an_item_too_many",
                        {},
                        crlfLines({"e.txt,A,w.txt,x"}),
                        1,
                        {u"Zeile 1 der Index-Datei hat 4 Einträge statt 3 („e.txt,A,w.txt,x“)",
                         u"Bitte die überzähligen Einträge löschen."}},
        ExplanationCase{"word_entry_cut_short_after_the_nominative",
                        {{u"kurz.txt", "rosa,ros,f\r\nnauta\r\n"}},
                        crlfLines({"e.txt,A,kurz.txt"}),
                        1,
                        {u"Der Eintrag in Zeile 2 ist unvollständig („nauta“)",
                         u"jede Vokabel braucht Nominativ, Stamm und Geschlecht",
                         u"fehlen Stamm und Geschlecht"}},
        ExplanationCase{"word_entry_without_gender",
                        {{u"kurz.txt", "rosa,ros,f\r\nnauta,naut"}},
                        crlfLines({"e.txt,A,kurz.txt"}),
                        1,
                        {u"Zeile 2 ist unvollständig („nauta,naut“)", u"fehlt das Geschlecht"}},
        ExplanationCase{"semicolons_as_separators",
                        {{u"semi.txt", "rosa;ros;f\r\nnauta;naut;m\r\n"}},
                        crlfLines({"e.txt,A,semi.txt"}),
                        1,
                        {u"Die Datei semi.txt trennt mit Semikolons",
                         u"„rosa;ros;f“ ein einziger Eintrag",
                         u"Bitte jedes „;“ durch ein Komma ersetzen"}},
        ExplanationCase{"set_file_not_found_lists_names_in_other_accents_or_extensions",
                        {{u"a-Wörter.txt", words}, {u"a-Woerter.csv", words}, {u"b.txt", words}},
                        crlfLines({"e.txt,A,a-Woerter.txt"}),
                        1,
                        {u"Fehler Nr. 53: Datei nicht gefunden (Datei a-Woerter.txt)\n",
                         u"Ähnliche Namen im Ordner der Index-Datei: „a-Woerter.csv“, "
                         u"„a-Wörter.txt“; bitte den Namen in der Index-Datei genau so schreiben"}},
        // Windows hides the extension, so a teacher who typed one saved "name.txt.txt".
        ExplanationCase{"set_file_not_found_beside_a_doubled_extension",
                        {{u"a-Woerter.txt.txt", words}},
                        crlfLines({"e.txt,A,a-Woerter.txt"}),
                        1,
                        {u"Ähnliche Namen im Ordner der Index-Datei: „a-Woerter.txt.txt“"}},
        ExplanationCase{"set_file_not_found_beside_the_name_without_extension",
                        {{u"a-Woerter.txt", words}},
                        crlfLines({"e.txt,A,a-Woerter.txt.txt"}),
                        1,
                        {u"Ähnliche Namen im Ordner der Index-Datei: „a-Woerter.txt“"}},
        ExplanationCase{"set_file_not_found_in_a_sub_folder",
                        {{u"Kurs/A-Wörter.txt", words}},
                        crlfLines({"e.txt,A,kurs\\a-woerter.txt"}),
                        1,
                        {u"Ähnliche Namen im Ordner „Kurs“: „A-Wörter.txt“; bitte"}},
        ExplanationCase{"names_that_differ_only_in_case",
                        {{u"W.TXT", words}, {u"W.txt", words}},
                        crlfLines({"e.txt,A,w.Txt"}),
                        1,
                        {u"Mehrere Dateien im Ordner der Index-Datei unterscheiden sich nur in "
                         u"Groß- und Kleinschreibung: „W.TXT“, „W.txt“, „w.txt“"}},
        ExplanationCase{"a_drive_letter_path_missing_beside_the_index",
                        {},
                        crlfLines({"e.txt,A,C:\\Latein\\fehlt.txt"}),
                        1,
                        {u"„C:\\Latein\\fehlt.txt“ ist ein Windows-Pfad mit Laufwerk oder Server",
                         u"doch dort fehlt „fehlt.txt“"}},
        ExplanationCase{"word_file_saved_as_utf16_by_notepad",
                        {{u"unicode.txt", utf16WithMark(u"rosa,ros,f\r\nnauta,naut,m\r\n"_s)}},
                        crlfLines({"e.txt,A,unicode.txt"}),
                        2,
                        {u"Warnung: Die Datei unicode.txt ist als UTF-16 gespeichert",
                         u"als UTF-8 oder ANSI speichern. (Datei unicode.txt, Zeile 1)"}},
        ExplanationCase{"endings_file_saved_as_utf16_fails",
                        {{u"unicode.txt", utf16WithMark(u"a,ae,ae,am\r\n"_s)}},
                        crlfLines({"unicode.txt,A,w.txt"}),
                        1,
                        {u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei unicode.txt, Zeile 1)\n"
                         u"Die Datei unicode.txt ist als UTF-16 gespeichert"}},
        ExplanationCase{
            "index_saved_as_utf16",
            {},
            utf16WithMark(u"e.txt,A,w.txt\r\n"_s),
            1,
            {u"Die Datei kurs.ind ist als UTF-16 gespeichert", u"als UTF-8 oder ANSI speichern"}},
        ExplanationCase{"index_starting_with_a_line_break",
                        {},
                        "\r\ne.txt,A,w.txt\r\n",
                        1,
                        {u"(Datei kurs.ind, Zeile 1: Name der Endungsdatei fehlt)\n"
                         u"Zeile 1 der Index-Datei ist leer",
                         u"Bitte die leere Zeile löschen"}},
        ExplanationCase{"an_empty_word_file_name",
                        {},
                        crlfLines({"e.txt,A,"}),
                        1,
                        {u"fehlt der Name für die Wortdatei"}},
        ExplanationCase{"a_folder_as_word_file",
                        {{u"ordner.txt/x", words}},
                        crlfLines({"e.txt,A,ordner.txt"}),
                        1,
                        {u"„ordner.txt“ ist ein Ordner, keine Datei"}},
        ExplanationCase{"empty_line_in_the_middle_of_a_word_file_that_fails",
                        {{u"mitte.txt", "rosa,ros,f\r\n\r\nnauta,naut,m\r\n"}},
                        crlfLines({"e.txt,A,mitte.txt"}),
                        1,
                        {u"Zeile 2 ist leer; der Trainer liest sie als Eintrag, so verrutschen "
                         u"alle folgenden"}},
        // What loads but may be unintended: warnings, exit code 2.
        ExplanationCase{"empty_line_in_the_middle_of_a_word_file_that_loads",
                        {{u"mitte.txt", "rosa,ros,f\r\n\r\n#\r\nnur eine Notiz\r\n"}},
                        crlfLines({"e.txt,A,mitte.txt"}),
                        2,
                        {u"Warnung: Leere Zeile mitten in der Wortdatei; der Trainer liest sie "
                         u"als Eintrag, so verrutschen die folgenden (Datei mitte.txt, Zeile 2)"}},
        ExplanationCase{"semicolons_in_a_word_file_that_loads",
                        {{u"semi.txt", crlfLines({"rosa;ros;f", "nauta;naut;m", "via;vi;f"})}},
                        crlfLines({"e.txt,A,semi.txt"}),
                        2,
                        {u"Warnung: Die Datei semi.txt trennt mit Semikolons",
                         u"„rosa;ros;f“ ein einziger Eintrag",
                         u"Bitte jedes „;“ durch ein Komma ersetzen",
                         u"(Datei semi.txt, Zeile 1)"}},
        ExplanationCase{"a_name_found_only_by_its_case",
                        {{u"kurs/a-woerter.txt", words}},
                        crlfLines({"e.txt,A,KURS\\A-Woerter.TXT"}),
                        2,
                        {u"Warnung: „KURS\\A-Woerter.TXT“ gibt es nicht genau so; der Trainer "
                         u"nimmt „kurs/a-woerter.txt“, das sich nur in Groß- und Kleinschreibung "
                         u"unterscheidet (Datei kurs.ind, Zeile 1)"}},
        ExplanationCase{"a_path_found_only_by_its_file_name",
                        {},
                        crlfLines({"e.txt,A,\\\\server\\kurse\\w.txt"}),
                        2,
                        {u"Warnung: „\\\\server\\kurse\\w.txt“ ist ein Windows-Pfad, den es hier "
                         u"nicht gibt; der Trainer nimmt die Datei gleichen Namens im Ordner der "
                         u"Index-Datei, „w.txt“ (Datei kurs.ind, Zeile 1)"}}),
    [](const auto &info) { return std::string(info.param.name); });

// The table has the same index in "index_saved_as_utf16", but its substring check would pass just
// as well if the message came twice; this test counts it.
TEST(ExplanationOfAUtf16Index, SaysItOnce)
{
    // The failure's explanation names the encoding; a warning saying the same above it would
    // only be read twice.
    TempFolder folder;
    folder.write(u"e.txt"_s, endings);
    folder.write(u"w.txt"_s, words);
    folder.write(u"kurs.ind"_s, utf16WithMark(u"e.txt,A,w.txt\r\n"_s));
    const ToolRun result = runTool(program, {u"kurs.ind"_s}, folder.path());
    EXPECT_EQ(result.exitCode, 1);
    const QString err = QString::fromUtf8(result.err);
    // The text leaves out the start and end of the sentence, so it would also count the same
    // statement made in a warning with other words around it.
    EXPECT_EQ(err.count(u"kurs.ind ist als UTF-16 gespeichert"_s), 1) << err.toStdString();
    // The course has failed, so the explanation below the failure line is the sole place for the
    // cause.
    EXPECT_FALSE(err.contains(u"Warnung"_s)) << err.toStdString();
}

// A link that leads back to itself must be told apart from a missing file: error 75 with the loop
// named, not error 53 with a list of similar names.
TEST(ExplanationOfALinkLoop, NamesTheLink)
{
    TempFolder folder;
    folder.write(u"e.txt"_s, endings);
    // The first argument is the target and the second the link's own name. With the same path for
    // both, the link points to itself and following it reaches no file. ASSERT, because without
    // the link the tool would meet a file that is simply missing and the checks below would mean
    // nothing.
    ASSERT_TRUE(QFile::link(folder.filePath(u"kreis.txt"_s), folder.filePath(u"kreis.txt"_s)));
    // The link takes the place of the word file, so no w.txt is written; e.txt is there and good,
    // which leaves the link as the one fault.
    folder.write(u"kurs.ind"_s, crlfLines({"e.txt,A,kreis.txt"}));
    const ToolRun result = runTool(program, {u"kurs.ind"_s}, folder.path());
    EXPECT_EQ(result.exitCode, 1);
    // Compares the whole of stderr, so a further warning or a second explanation fails the test
    // too.
    EXPECT_EQ(QString::fromUtf8(result.err),
              u"Fehler Nr. 75: Fehler beim Zugriff auf Pfad/Datei (Datei kreis.txt, Verknüpfung "
              u"führt im Kreis)\n„kreis.txt“ ist eine symbolische Verknüpfung, die auf sich selbst "
              u"zurückführt. Bitte sie durch die gemeinte Datei ersetzen.\n"_s);
}

// The breakages of courses from Windows, each explained by its cause in the first line that the
// tool writes (after the trainer's own failure line, where there is one), with its symptoms after
// it as its consequences or not at all.
struct CauseCase {
    // Used as the test's name as well, under the same limits as in ExplanationCase.
    const char *name;
    // Names are bytes because some are not valid UTF-8, such as "\x9a" "bungen", where 9A is Ü in
    // the DOS code pages 437 and 850. Unlike in Explanations there is no ready w.txt: a case that
    // needs one lists it here.
    std::vector<std::pair<QByteArray, QByteArray>> files; // bytes of the name; besides e.txt
    // Also plain bytes, so umlauts can stand in code page 1252, where DC is Ü and F6 is ö.
    QByteArray index;
    // Besides 1 and 2 there is a case with 0, "entries_of_three_lines_each", which guards against
    // warnings about a course that is in order.
    int exitCode;
    // Compared by position and in full. A closing u"" matches the empty piece that split() leaves
    // after the last line end, so a further message there fails the case; u"" alone stands for an
    // empty stderr. Cases without it allow more lines to follow.
    std::vector<const char16_t *> firstLines; // stderr starts with these, each a whole line
    // Looked up in the list of lines without regard to position, for consequences whose exact
    // place is not fixed. The default lets a case leave it out.
    std::vector<const char16_t *> later = {}; // each a whole line further down
    // A substring, not a whole line; nullptr skips the check. With u"Warnung" a failing case
    // proves that no warnings about symptoms come along with the cause.
    const char16_t *never = nullptr;          // appears nowhere
};

// Does for this table what the overload above does for ExplanationCase; each parameter type needs
// its own.
void PrintTo(const CauseCase &c, std::ostream *os)
{
    *os << c.name;
}

// Differs from the Explanations fixture in its folder type, which can create files from names
// given as bytes.
class Causes : public ::testing::TestWithParam<CauseCase> {
protected:
    NativeNamesFolder folder;
};

// Checks order as well as wording: the cause has to be at the top, and a consequence such as
// "Folge von Zeile 1" may follow it but not come before it.
TEST_P(Causes, ComeFirst)
{
    const CauseCase &c = GetParam();
    folder.write(u"e.txt"_s, endings);
    // The bytes of the name go to disk unconverted; passing them through a QString would change
    // those that are not valid UTF-8 and with them the very thing the unzip cases are about.
    for (const auto &[name, bytes] : c.files)
        folder.writeNative(name, bytes);
    folder.write(u"kurs.ind"_s, c.index);
    const ToolRun result = runTool(program, {u"kurs.ind"_s}, folder.path());
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Decoding as UTF-8 works for odd file names too, because the tool is expected to print such a
    // byte as visible text: the cases look for a backslash followed by "x9a", not for the byte 9A.
    const QString err = QString::fromUtf8(result.err);
    // Empty parts are kept, so "a\n" gives "a" and "", and an empty stderr gives a single "". The
    // u"" entries in the cases rely on this.
    const QStringList lines = err.split(u'\n');
    // ASSERT, because the loop below indexes `lines` by the positions in firstLines and would run
    // past its end if the tool had written fewer lines than expected.
    ASSERT_GE(lines.size(), qsizetype(c.firstLines.size())) << err.toStdString();
    // Whole-line equality, so text added to the front or the end of a message is noticed, and so
    // is a symptom reported ahead of its cause.
    for (std::size_t i = 0; i < c.firstLines.size(); ++i)
        EXPECT_EQ(lines[qsizetype(i)], QString::fromUtf16(c.firstLines[i])) << err.toStdString();
    for (const char16_t *line : c.later)
        EXPECT_TRUE(lines.contains(QString::fromUtf16(line))) << err.toStdString();
    // Guards fromUtf16, which would otherwise turn a null pointer into an empty string; each text
    // contains the empty string, so cases without `never` would fail.
    if (c.never) {
        EXPECT_FALSE(err.contains(QString::fromUtf16(c.never))) << err.toStdString();
    }
}

// Names "Übungen\Wörter.txt" in code page 1252, with a backslash as in Windows. The literal is
// split after \xDC because a hex escape takes in as many hex digits as follow, and the "b" of
// "bungen" is one. The two cases that use it differ in what lies on disk: one folder that fits, or
// two.
const QByteArray windowsIndex = "e.txt,A,\xDC"
                                "bungen\\W\xF6rter.txt\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Causes,
    ::testing::Values(
        CauseCase{
            "a_comma_ending_every_line",
            {{"w.txt", crlfLines({"dominus,domin,m,", "servus,serv,m,", "agricola,agricol,m,"})}},
            crlfLines({"e.txt,A,w.txt"}),
            2,
            {u"Warnung: Die Zeilen 1 bis 3 enden mit einem Komma (so schreiben "
             u"Tabellenprogramme ihre CSV-Dateien); der Trainer liest dahinter je einen "
             u"leeren Eintrag mehr, so verrutschen alle folgenden. Bitte die Kommas am "
             u"Zeilenende löschen. (Datei w.txt, Zeile 1)"},
            {u"Warnung: Folge von Zeile 1: Nominativ leer, Stamm „servus“ (Datei w.txt, "
             u"Zeile 1)"}},
        CauseCase{
            "a_comma_ending_most_lines_of_a_file_that_fails",
            {{"w.txt", crlfLines({"dominus,domin,m,", "servus,serv,m", "agricola,agricol,m,"})}},
            crlfLines({"e.txt,A,w.txt"}),
            1,
            {u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei w.txt, Zeile 3)",
             u"Die Zeilen 1 und 3 enden mit einem Komma (so schreiben Tabellenprogramme "
             u"ihre CSV-Dateien); der Trainer liest dahinter je einen leeren Eintrag mehr, "
             u"so verrutschen alle folgenden. Bitte die Kommas am Zeilenende löschen.",
             u""},
            {},
            u"Warnung"},
        CauseCase{"ten_endings_one_a_line_each_with_a_comma",
                  {{"komma.txt", crlfLines({"a,", "ae,", "ae,", "am,", "a,", "ae,", "arum,", "is,",
                                            "as,", "is,"})},
                   {"w.txt", words}},
                  crlfLines({"komma.txt,A,w.txt"}),
                  2,
                  {u"Warnung: Die Zeilen 1 bis 5 enden mit einem Komma (so schreiben "
                   u"Tabellenprogramme ihre CSV-Dateien); der Trainer liest dahinter je einen "
                   u"leeren Eintrag mehr, so verrutschen alle folgenden. Bitte die Kommas am "
                   u"Zeilenende löschen. (Datei komma.txt, Zeile 1)"}},
        CauseCase{
            "a_word_line_cut_short_in_the_middle",
            {{"w.txt", crlfLines({"rosa,ros,f", "agricola,agricol", "femina,femin,f", "# Ende"})}},
            crlfLines({"e.txt,A,w.txt"}),
            2,
            {u"Warnung: Der Eintrag in Zeile 2 ist unvollständig („agricola,agricol“): "
             u"jede Vokabel braucht Nominativ, Stamm und Geschlecht, durch Kommas getrennt; "
             u"hier fehlt das Geschlecht. Der Trainer nimmt das Fehlende aus der nächsten "
             u"Zeile, so verrutschen alle folgenden Einträge. (Datei w.txt, Zeile 2)",
             u"Warnung: Folge von Zeile 2: Geschlecht „femina“ ist weder m, f, m/f noch n; "
             u"der Trainer liest es als m (Datei w.txt, Zeile 2)",
             u"Warnung: Folge von Zeile 2: Geschlecht „# Ende“ ist weder m, f, m/f noch n; "
             u"der Trainer liest es als m (Datei w.txt, Zeile 3)",
             u""}},
        // Entries spread over lines on purpose read whole: nothing to say.
        CauseCase{"entries_of_three_lines_each",
                  {{"w.txt", crlfLines({"rosa", "ros", "f", "nauta", "naut", "m"})}},
                  crlfLines({"e.txt,A,w.txt"}),
                  0,
                  {u""}},
        CauseCase{"a_utf16_word_file_that_loads",
                  {{"w.txt", utf16WithMark(u"rosa,ros,f\r\nnauta,naut,m\r\n"_s)}},
                  crlfLines({"e.txt,A,w.txt"}),
                  2,
                  {u"Warnung: Die Datei w.txt ist als UTF-16 gespeichert (im Windows-Editor "
                   u"„Unicode“); der Trainer liest nur Codepage 1252 (ANSI) und UTF-8 und sieht "
                   u"darin lauter falsche Zeichen. Bitte im Editor mit „Speichern unter“ als UTF-8 "
                   u"oder ANSI speichern. (Datei w.txt, Zeile 1)",
                   u""}},
        CauseCase{"a_utf16_word_file_that_fails_names_its_real_line",
                  {{"w.txt", utf16WithMark(u"rosa,ros,f\r\nnauta,naut,m\r\nvia,vi,f\r\n"_s)}},
                  crlfLines({"e.txt,A,w.txt"}),
                  1,
                  {u"Fehler Nr. 62: Einlesen hinter Dateiende (Datei w.txt, Zeile 3)",
                   u"Die Datei w.txt ist als UTF-16 gespeichert (im Windows-Editor „Unicode“); der "
                   u"Trainer liest nur Codepage 1252 (ANSI) und UTF-8 und sieht darin lauter "
                   u"falsche Zeichen. Bitte im Editor mit „Speichern unter“ als UTF-8 oder ANSI "
                   u"speichern.",
                   u""}},
        CauseCase{"names_unzipped_with_escapes",
                  {{"#U00dcbungen/W#U00f6rter.txt", words}},
                  windowsIndex,
                  2,
                  {u"Warnung: „Übungen\\Wörter.txt“ steht auf der Platte als "
                   u"„#U00dcbungen/W#U00f6rter.txt“: das Entpacken hat die Namen verändert; der "
                   u"Trainer nimmt diese Datei. So schreibt unzip Umlaute, wenn die "
                   u"Spracheinstellung kein UTF-8 ist. Besser den Kurs neu entpacken, in einer "
                   u"UTF-8-Umgebung („LC_ALL=C.UTF-8 unzip KURS.zip“) oder mit „python3 -m "
                   u"zipfile -e KURS.zip ZIELORDNER“. (Datei kurs.ind, Zeile 1)",
                   u""}},
        CauseCase{"names_unzipped_in_dos_bytes",
                  {{"\x9a"
                    "bungen/W\x94rter.txt",
                    words},
                   {"\x9a"
                    "bungen/E.txt",
                    endings}},
                  "\xDC"
                  "bungen\\E.txt,A,\xDC"
                  "bungen\\W\xF6rter.txt\r\n",
                  2,
                  {u"Warnung: „Übungen\\E.txt“ steht auf der Platte als „\\x9abungen/E.txt“: das "
                   u"Entpacken hat die Namen verändert; der Trainer nimmt diese Datei. Das "
                   u"Zip-Archiv hat die Namen in der DOS-Codepage 437/850 ohne UTF-8-Kennzeichen "
                   u"gespeichert (wie der Windows-Explorer), und das Entpackprogramm hat sie "
                   u"nicht in UTF-8 umgewandelt. Besser den Kurs neu entpacken, mit „python3 -m "
                   u"zipfile -e KURS.zip ZIELORDNER“ (oder mit „unzip -O CP437 KURS.zip“, wo "
                   u"unzip die Option -O kennt), oder ihn mit einem Programm packen, das "
                   u"UTF-8-Namen schreibt (in 7-Zip mit dem Parameter „cu=on“). (Datei kurs.ind, "
                   u"Zeile 1)",
                   u"Warnung: „Übungen\\Wörter.txt“ steht auf der Platte als "
                   u"„\\x9abungen/W\\x94rter.txt“: das Entpacken hat die Namen verändert; der "
                   u"Trainer nimmt diese Datei. (Datei kurs.ind, Zeile 1)",
                   u""}},
        // A name that is wrong in the index besides: the folder unzip rewrote is still found,
        // and its names are listed as they are on disk.
        CauseCase{"a_misspelt_name_in_a_folder_unzip_rewrote",
                  {{"\x9a"
                    "bungen/W\x94rter.txt",
                    words}},
                  "e.txt,A,\xDC"
                  "bungen\\Woerter.txt\r\n",
                  1,
                  {u"Fehler Nr. 53: Datei nicht gefunden (Datei Übungen\\Woerter.txt)",
                   u"Ähnliche Namen im Ordner „\\x9abungen“: „W\\x94rter.txt“; bitte den Namen in "
                   u"der Index-Datei genau so schreiben wie die gemeinte Datei (auch Umlaute und "
                   u"Endung).",
                   u""}},
        // Unzipped twice, by two programs: two folders fit, so the trainer takes neither.
        CauseCase{
            "two_folders_unzip_made_of_one",
            {{"\x9a"
              "bungen/W\x94rter.txt",
              words},
             {"\xDC"
              "bungen/W\xF6rter.txt",
              words}},
            windowsIndex,
            1,
            {u"Fehler Nr. 53: Datei nicht gefunden (Datei Übungen\\Wörter.txt)",
             u"Den Ordner „Übungen“ gibt es nicht genau so, und mehrere Ordner kommen dafür "
             u"in Frage (in anderer Groß- und Kleinschreibung oder beim Entpacken verändert): "
             u"„\\x9abungen“, „\\xdcbungen“; darum nimmt der Trainer keinen davon. Bitte nur "
             u"einen davon behalten.",
             u""}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
