// SPDX-License-Identifier: GPL-3.0-or-later
// bilanz-diagramm: a German summary of Bilanz.txt and a PNG chart of the rate per run over time;
// with --antworten, the error rates of the answer logs.
#include "answer_report.h"
#include "rate_chart.h"
#include "run_summary.h"

#include "app/command_line.h"
#include "app/german_qt_translator.h"
#include "scorelog/score_log_location.h"
#include "scorelog/score_log_reader.h"

#include "tools/shared/terminal_text.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

enum ExitCode { allWell = 0, failed = 1 };

// File text may hold terminal escapes: they are shown, never obeyed.
void write(std::FILE *stream, const QString &text)
{
    writeEscaped(stream, text);
}

// Without an argument: the log the trainer beside this tool writes to, then, as before the
// trainer kept its log in the user's data folder, Bilanz.txt in the current folder.
QStringList defaultLogPaths()
{
    const QString trainerFolder = trainerProgramFolder(QCoreApplication::applicationDirPath());
    QStringList paths = {scoreLogPath(trainerFolder, QProcessEnvironment::systemEnvironment()),
                         QDir::current().absoluteFilePath(u"Bilanz.txt"_s)};
    paths.removeDuplicates();
    return paths;
}

const char16_t description[] =
    uR"(Liest die Bilanz des Beugungstrainers (Bilanz.txt, in beiden Kopf-Layouts und
mit den Datumsformaten, die der Trainer schreibt), gibt eine Zusammenfassung aus
(Läufe, Punkte, mögliche Punkte, Quote, bester Lauf und die letzten fünf Läufe)
und zeichnet die Quote je Lauf über der Zeit als PNG-Bild.

Ohne Bilanz.txt liest es die Bilanz, in die der Trainer schreibt (im
Programmordner des Trainers oder in ~/.local/share/beugungstraining/), sonst
Bilanz.txt im aktuellen Ordner.

Zeilen, die sich nicht lesen lassen, werden gezählt und genannt; sie brechen
nichts ab.

Mit --antworten liest es statt der Bilanz eine oder mehrere Antwort-Dateien
(Antworten.txt, etwa die einer ganzen Klasse) und gibt aus: Antworten, falsche
Antworten und Fehlerquote je Kasus und je Satz, die am häufigsten verfehlten
Wörter mit den falschen Antworten; das Bild (Vorgabe: fehlerquote.png) zeigt
die Fehlerquote je Kasus als Balken. Ohne DATEI liest es die Antworten.txt
neben der Bilanz des Trainers, sonst die im aktuellen Ordner.

Rückgabewert: 0, wenn Zusammenfassung und Bild fertig sind; 1, wenn die Bilanz
nicht gelesen oder das Bild nicht geschrieben werden kann; 2 bei einer
unbekannten Option.)";

} // namespace

} // namespace beugung

int main(int argc, char *argv[])
{
    using namespace beugung;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf16(description));
    StandardOptions standardOptions(parser, u"bilanz-diagramm"_s);
    const QCommandLineOption outputOption(
        {u"o"_s, u"ausgabe"_s}, u"Schreibt das Diagramm in DATEI (Vorgabe: verlauf.png)."_s,
        u"DATEI"_s, u"verlauf.png"_s);
    parser.addOption(outputOption);
    const QCommandLineOption answersOption(
        u"antworten"_s,
        u"Wertet Antwort-Dateien aus (Antworten.txt, auch mehrere) statt der Bilanz."_s);
    parser.addOption(answersOption);
    parser.addPositionalArgument(u"Bilanz.txt"_s,
                                 u"Die Bilanz-Datei (Vorgabe: die Bilanz des Trainers)."_s,
                                 u"[Bilanz.txt]"_s);
    {
        // Help, version and usage errors need no window system: before it starts they come
        // without its warnings (XDG_RUNTIME_DIR unset under su, cron or ssh).
        QCoreApplication parsing(argc, argv);
        QCoreApplication::setApplicationName(u"bilanz-diagramm"_s);
        installGermanQtTranslator(parsing); // the parser's own texts in German
        if (const std::optional<int> done =
                standardOptions.parse(QCoreApplication::arguments(), parser.helpText()))
            return *done;
    }
    // The chart is drawn on an image, never shown: no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = parser.positionalArguments();
    if (parser.isSet(answersOption))
        return reportAnswers(arguments, parser.isSet(outputOption) ? parser.value(outputOption)
                                                                   : u"fehlerquote.png"_s);
    if (arguments.size() > 1) {
        write(stderr, u"Bitte höchstens eine Bilanz-Datei angeben (siehe --help).\n"_s);
        return failed;
    }

    QString logPath = arguments.value(0);
    if (logPath.isEmpty()) {
        const QStringList tried = defaultLogPaths();
        for (const QString &path : tried) {
            if (QFileInfo(path).isFile()) {
                logPath = path;
                break;
            }
        }
        if (logPath.isEmpty()) {
            write(stderr, u"Fehler: Die Bilanz wurde nicht gefunden. Gesucht in:\n  %1\n"_s.arg(
                              tried.join(u"\n  "_s)));
            return failed;
        }
    } else if (!QFileInfo(logPath).isFile()) {
        write(stderr, u"Fehler: Die Datei %1 wurde nicht gefunden.\n"_s.arg(logPath));
        return failed;
    }
    QFile log(logPath);
    if (!log.open(QIODevice::ReadOnly)) {
        write(stderr, u"Fehler: Die Datei %1 kann nicht gelesen werden: %2\n"_s.arg(
                          logPath, log.errorString()));
        return failed;
    }
    // One pass over the rows, keeping only what the summary and the chart show.
    RunSummary summary;
    RunSeries series;
    ScoreLogSinks both{&summary, &series};
    if (!readScoreLog(log, both)) {
        write(stderr, u"Fehler: Die Datei %1 kann nicht gelesen werden: %2\n"_s.arg(
                          logPath, log.errorString()));
        return failed;
    }
    write(stdout, summary.text(QFileInfo(logPath).fileName()));

    const QString chartPath = parser.value(outputOption);
    const QImage chart = rateChart(series, summary.totals());
    QSaveFile file(chartPath);
    QImageWriter writer(&file, "png");
    if (!file.open(QIODevice::WriteOnly) || !writer.write(chart) || !file.commit()) {
        const QString reason = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                            : file.errorString();
        write(stderr,
              u"Fehler: Die Datei %1 kann nicht geschrieben werden: %2\n"_s.arg(chartPath, reason));
        return failed;
    }
    write(stdout, u"Diagramm:             %1 (%2 × %3 Pixel)\n"_s.arg(
                      chartPath, QString::number(chart.width()), QString::number(chart.height())));
    return allWell;
}
