// SPDX-License-Identifier: GPL-3.0-or-later
// kursbau: a course for the trainer from a vocabulary list ("rēx, rēgis m."), each noun placed
// by the school rules into one of the bundled course's sets.
#include "collatinus_lexicon.h"
#include "course_plan.h"
#include "course_writer.h"
#include "lexicon_check.h"

#include "app/command_line.h"
#include "app/german_qt_translator.h"
#include "data/text_decoding.h"
#include "tools/shared/terminal_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// The values are the process's return codes. The enum is unscoped, so main can return its names as
// int; the help text below states the same numbers and has to change with them.
enum ExitCode { allWell = 0, failed = 1, warned = 2 };

// A chapter's list is a few kilobytes; a bound keeps a wrong file from filling the memory.
constexpr qint64 maxListBytes = 4 << 20;

// A char16_t literal keeps the umlauts and German quotes as UTF-16, and its closing zero is what
// QString::fromUtf16 in main stops at. Being raw, it passes its line breaks on to the help as they
// stand here.
const char16_t description[] =
    uR"(Baut aus einer Vokabelliste einen Kurs für den Beugungstrainer. Jede Zeile
nennt ein Substantiv so, wie es im Wörterbuch steht: Nominativ, Genitiv,
Geschlecht, etwa „rēx, rēgis m. König“ oder „templum, -ī n.“. Längenzeichen
werden entfernt, ein abgekürzter Genitiv wird ergänzt, die Bedeutung nach dem
Geschlecht wird überlesen; # leitet einen Kommentar ein. Auch eine Tabelle mit
Semikolon oder Tabulator („rex;regis;m;König“) wird gelesen, in UTF-8, UTF-16
oder Codepage 1252.

Jedes Wort kommt nach den Regeln der Schulgrammatik in einen der 13 Sätze des
mitgelieferten Kurses; ausgegeben wird für jedes Wort der Satz, der Stamm und
die Regel, die entschieden hat. Zeilen, die sich nicht lesen oder einordnen
lassen, bleiben mit einer Warnung (Datei und Zeile) draußen, ebenso
unregelmäßige Wörter (bos, domus, vis ...) und Namen, die keinen Plural haben.

Geschrieben werden ORDNER/<Name der Liste>.ind und die Dateien der Sätze, die
Wörter bekommen (Codepage 1252, CR LF); der Kurs wird vorher mit dem Laden des
Trainers gelesen und nur an seinen Platz gebracht, wenn jedes Wort mit seinen
zehn Formen ankommt wie geplant. Dateien, die kursbau nicht selbst geschrieben
hat, werden nie überschrieben, ebenso wenig die Sätze eines anderen Kurses im
selben Ordner.

Mit --lexikon wird jedes Wort im Lexikon von Collatinus (Debian-Paket
collatinus) nachgeschlagen: eine Warnung, wo es ein anderes Geschlecht oder
andere Formen nennt; fehlt ein Wort dort, ist das nur ein Hinweis.

Rückgabewert: 0, wenn alles in Ordnung ist; 1 bei einem Fehler (nichts
geschrieben); 2 bei Warnungen oder einer unbekannten Option.)";

// On failure the result is empty and `error` holds a whole German sentence with its "Fehler:",
// which main prints unchanged; on success `error` is left alone.
std::optional<QString> readList(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Fehler: Die Vokabelliste "_s + path + u" kann nicht gelesen werden: "_s +
                file.errorString();
        return std::nullopt;
    }
    // Asking for one byte more than allowed shows whether the file is too long without reading the
    // rest: a list of exactly 4194304 bytes passes, while a longer one yields 4194305 and is
    // refused.
    const QByteArray bytes = file.read(maxListBytes + 1);
    if (bytes.size() > maxListBytes) {
        error = u"Fehler: Die Vokabelliste "_s + path + u" ist größer als 4 MiB"_s;
        return std::nullopt;
    }
    // UTF-16 as Notepad saves "Unicode", UTF-8 or code page 1252.
    return vocabularyText(bytes);
}

} // namespace

} // namespace beugung

// The list and the lexicon are loaded before anything is planned, so a wrong path ends the run
// before any placement is printed. Placements and the closing line go to stdout, errors, warnings
// and notes to stderr, and writeCourse comes last, after every other way to fail.
int main(int argc, char *argv[])
{
    using namespace beugung;
    // The application object has to exist before the translator is installed and before
    // arguments() is called.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"kursbau"_s);
    installGermanQtTranslator(app); // the parser's own texts in German

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf16(description));
    StandardOptions standardOptions(parser, u"kursbau"_s);
    const QCommandLineOption folderOption(
        {u"o"_s, u"ordner"_s}, u"Der Ordner, in den der Kurs geschrieben wird."_s, u"ORDNER"_s);
    const QCommandLineOption lexiconOption(u"lexikon"_s,
                                           u"Prüft jedes Wort gegen das Lexikon von Collatinus."_s);
    const QCommandLineOption lexiconFolderOption(u"lexikon-ordner"_s,
                                                 u"Liest das Lexikon aus ORDNER statt aus "_s +
                                                     CollatinusLexicon::defaultFolder() +
                                                     u" (schließt --lexikon ein)."_s,
                                                 u"ORDNER"_s);
    // The options and the argument must be registered before helpText() is called below, or the
    // help would lack them.
    parser.addOptions({folderOption, lexiconOption, lexiconFolderOption});
    parser.addPositionalArgument(u"VOKABELN.txt"_s, u"Die Vokabelliste."_s);
    // A value here means the run is already over, and it is the return code.
    if (const std::optional<int> done =
            standardOptions.parse(QCoreApplication::arguments(), parser.helpText()))
        return *done;

    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1 || !parser.isSet(folderOption)) {
        writeEscaped(stderr, u"Bitte eine Vokabelliste und mit -o den Zielordner angeben "
                             u"(siehe --help).\n"_s);
        return failed;
    }
    const QString listPath = arguments.constFirst();
    // Messages name the list without its folder.
    const QString listName = QFileInfo(listPath).fileName();
    QString error;
    const std::optional<QString> text = readList(listPath, error);
    if (!text) {
        writeEscaped(stderr, error + u'\n');
        return failed;
    }

    std::optional<CollatinusLexicon> lexicon;
    // A lexicon folder given alone is enough to ask for the check. Without either option `lexicon`
    // stays empty and the check is skipped.
    if (parser.isSet(lexiconOption) || parser.isSet(lexiconFolderOption)) {
        const QString folder = parser.isSet(lexiconFolderOption)
                                   ? parser.value(lexiconFolderOption)
                                   : CollatinusLexicon::defaultFolder();
        lexicon = CollatinusLexicon::load(folder, error);
        if (!lexicon) {
            // Unlike readList, load gives a message without "Fehler:", so the prefix is added
            // here.
            writeEscaped(stderr, u"Fehler: "_s + error + u'\n');
            return failed;
        }
    }

    const CoursePlan plan = planCourse(listName, *text);
    for (const QString &line : plan.placementTexts)
        writeEscaped(stdout, line + u'\n');
    QStringList warnings = plan.warnings;
    if (lexicon) {
        // Only the warnings join the list that decides the return code. Notes are printed at once,
        // so a noun the lexicon lacks still lets the run end with 0.
        const LexiconFindings findings = checkAgainstLexicon(plan, listName, *lexicon);
        warnings += findings.warnings;
        for (const QString &note : findings.notes)
            writeEscaped(stderr, note + u'\n');
    }
    for (const QString &warning : warnings)
        writeEscaped(stderr, warning + u'\n');
    // This test follows the printing of the warnings so that the user has already read why each
    // line was left out.
    if (plan.nouns.empty()) {
        writeEscaped(stderr, u"Fehler: In "_s + listName +
                                 u" steht kein Substantiv, das sich einordnen lässt; kein Kurs "
                                 u"geschrieben.\n"_s);
        return failed;
    }

    // Only the last suffix is dropped: "lektion.3.txt" gives "lektion.3.ind". A file called just
    // ".txt" leaves nothing, hence the fallback name "Kurs".
    QString baseName = QFileInfo(listPath).completeBaseName();
    if (baseName.isEmpty())
        baseName = u"Kurs"_s;
    const QString indexName = baseName + u".ind"_s;
    const QString folder = parser.value(folderOption);
    // An empty result means success; otherwise it holds the message to print.
    if (const std::optional<QString> problem = writeCourse(plan, folder, indexName)) {
        writeEscaped(stderr, *problem + u'\n');
        return failed;
    }
    const std::size_t sets = plan.filledSets().size();
    writeEscaped(stdout, u"\nKurs geschrieben: "_s + QDir(folder).filePath(indexName) + u" ("_s +
                             QString::number(plan.nouns.size()) +
                             (plan.nouns.size() == 1 ? u" Vokabel in "_s : u" Vokabeln in "_s) +
                             QString::number(sets) + (sets == 1 ? u" Satz)\n"_s : u" Sätzen)\n"_s));
    return warnings.isEmpty() ? allWell : warned;
}
