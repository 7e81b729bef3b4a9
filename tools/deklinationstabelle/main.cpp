// SPDX-License-Identifier: GPL-3.0-or-later
// deklinationstabelle: every form the trainer expects for every word of a course, and warnings
// about what the trainer accepts but a teacher rarely means.
#include "course_file_warnings.h"
#include "course_warnings.h"
#include "declension_table.h"
#include "failure_explanation.h"

#include "app/command_line.h"
#include "app/german_qt_translator.h"
#include "data/load_diagnostics.h"
#include "data/load_index_file.h"

#include "tools/shared/terminal_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Loads one course with the trainer's own loadIndexFile and shows the expected forms as text on
// stdout or as an HTML page in a file. The sets and diagnostics filled by the load feed the steps
// after it: the file check, the course warnings, the failure explanation and the table writer.
// Warnings and the load error go to stderr before a table is begun, and a failed load ends the
// program there. The values are the process's exit codes; a failure outranks warnings.
enum ExitCode { allWell = 0, failed = 1, warned = 2 };

// File text may hold terminal escapes: they are shown, never obeyed.
void write(std::FILE *stream, const QString &text)
{
    writeEscaped(stream, text);
}

// A null-terminated UTF-16 literal, because main passes it to QString::fromUtf16 without a length.
const char16_t description[] =
    uR"(Zeigt für jede Vokabel eines Kurses das Geschlecht und alle zehn Formen, die der
Beugungstrainer beim Prüfen erwartet, in der Reihenfolge seiner Kasustabelle. Die
Index-Datei wird genau so geladen wie mit „Laden...“ im Trainer; scheitert das
Laden, erscheint der Fehler des Trainers als „Fehler Nr. N: Beschreibung“,
darunter, was in der Datei die Ursache ist und wie man sie behebt.

Warnungen (auf der Fehlerausgabe, mit Datei und Zeile) nennen, was der Trainer
annimmt, aber kaum so gemeint sein dürfte: ein Geschlecht außer m, f, m/f und n
(es gilt als m), ein Eintrag in Anführungszeichen mit Leerzeichen am Anfang oder
Ende, ein leerer Nominativ oder Stamm, ein Satz ohne Vokabeln, derselbe Nominativ
zweimal in einem Satz, Text nach der zehnten Endung einer Endungsdatei, eine
leere Zeile mitten in einer Wortdatei und ein Dateiname, den der Trainer nur
ohne Rücksicht auf Groß- und Kleinschreibung oder nur über den Dateinamen
(bei Pfaden mit Laufwerk oder Server) findet oder so, wie ihn ein
Entpackprogramm verändert hat, eine als UTF-16 gespeicherte Datei, Semikolons
als Trenner, Kommas am Zeilenende, ein unvollständiger Eintrag und eine
Index-Datei ohne Sätze. Eine Ursache steht vor den Warnungen, die aus ihr
folgen.

Rückgabewert: 0, wenn alles in Ordnung ist; 1 bei einem Fehler (dann ohne
Tabelle); 2 bei Warnungen oder einer unbekannten Option.)";

} // namespace

} // namespace beugung

int main(int argc, char *argv[])
{
    using namespace beugung;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"deklinationstabelle"_s);
    installGermanQtTranslator(app); // the parser's own texts in German

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf16(description));
    StandardOptions standardOptions(parser, u"deklinationstabelle"_s);
    const QCommandLineOption htmlOption(
        u"html"_s,
        u"Schreibt die Tabelle als druckbare HTML-Seite in DATEI, statt sie auszugeben."_s,
        u"DATEI"_s);
    parser.addOption(htmlOption);
    const QCommandLineOption blankOption(
        u"leer"_s, u"Das Blatt für die Schüler: alle Formen außer dem Nominativ Singular leer."_s);
    const QCommandLineOption titleOption(u"titel"_s, u"Die Überschrift des Blatts."_s, u"TEXT"_s);
    parser.addOptions({blankOption, titleOption});
    parser.addPositionalArgument(u"INDEX.ind"_s,
                                 u"Die Index-Datei des Kurses, wie sie der Trainer lädt."_s);
    // helpText() is evaluated here, after the options and the argument were added, so that the
    // help lists them. The test is on the optional, not on the number in it: a returned 0 ends the
    // program too.
    if (const std::optional<int> done =
            standardOptions.parse(QCoreApplication::arguments(), parser.helpText()))
        return *done;
    const QStringList arguments = parser.positionalArguments();
    if (arguments.size() != 1) {
        write(stderr, u"Bitte genau eine Index-Datei angeben (siehe --help).\n"_s);
        return failed;
    }

    // Both options reach only the HTML writer, so without --html they would have no effect. This
    // is refused before the course is loaded.
    if ((parser.isSet(blankOption) || parser.isSet(titleOption)) && !parser.isSet(htmlOption)) {
        write(stderr, u"--leer und --titel gelten für das Blatt: bitte mit --html DATEI.\n"_s);
        return failed;
    }

    const QString indexPath = arguments.constFirst();
    DeclensionSets sets;
    LoadDiagnostics diagnostics;
    // A failure is only kept here and reported further down, because the file check and the
    // warnings run for a failed load as well.
    const LoadResult result = loadIndexFile(indexPath, sets, &diagnostics);
    const QString indexName = QFileInfo(indexPath).fileName();
    // Causes in how the files are written come first, the symptoms they explain after them.
    const CourseFileCheck files =
        checkCourseFiles(indexPath, sets, diagnostics, result.failure.has_value());
    QStringList warnings =
        files.warnings + courseWarnings(indexName, sets, diagnostics, files.causes);
    // After a failed load an empty list says nothing about the index file, so this warning needs a
    // load that succeeded.
    if (!result.failure && sets.empty())
        warnings
            << u"Warnung: Die Index-Datei nennt keinen Satz; der Trainer hat nichts abzufragen "
               u"(Datei "_s +
                   indexName + u", Zeile 1)"_s;
    for (const QString &warning : warnings)
        write(stderr, warning + u'\n');
    if (result.failure) {
        write(stderr, u"Fehler Nr. "_s + QString::number(result.failure->number) + u": "_s +
                          result.failure->description + u'\n');
        if (const QString why = failureExplanation(indexPath, *result.failure, sets, diagnostics);
            !why.isEmpty())
            write(stderr, why + u'\n');
        return failed;
    }

    // The table is written as it is made: a large course's would take hundreds of MiB whole.
    if (parser.isSet(htmlOption)) {
        // QSaveFile writes to a temporary file and replaces the target only in commit(). Leaving
        // early therefore keeps a page that already exists under this name.
        QSaveFile page(parser.value(htmlOption));
        bool written = page.open(QIODevice::WriteOnly);
        if (written) {
            // Once a write has failed, `written` stays false and the && skips the chunks that
            // follow, so a later success can't hide the error.
            ChunkedText html(
                [&](const QString &text) { written = written && page.write(text.toUtf8()) >= 0; });
            // std::ref makes the writer fill this very object instead of a copy. The enclosing
            // block ends the object's life before `written` is tested and commit() runs, so even a
            // chunk passed on at its destruction would count.
            writeDeclensionTableHtml(std::ref(html), indexName, sets, diagnostics,
                                     {parser.isSet(blankOption), parser.value(titleOption)});
        }
        // After a failed open or write the || skips commit(), and the temporary file is dropped
        // with `page`.
        if (!written || !page.commit()) {
            write(stderr, u"Fehler: Die Datei %1 kann nicht geschrieben werden: %2\n"_s.arg(
                              page.fileName(), page.errorString()));
            return failed;
        }
    } else {
        ChunkedText text([](const QString &chunk) { write(stdout, chunk); });
        writeDeclensionTableText(std::ref(text), indexName, sets, diagnostics);
    }
    // Warnings don't hold back the table; they only turn the exit code from 0 into 2.
    return warnings.isEmpty() ? allWell : warned;
}
