// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_report.h"

#include "answer_chart.h"
#include "answer_stats.h"

#include "scorelog/answer_log.h"
#include "scorelog/score_log_location.h"
#include "tools/shared/terminal_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <utility>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Reads answer logs into one AnswerStats, prints the summary and saves the chart as a PNG.
// reportAnswers settles which files to read and passes them one after the other to addLogFile,
// which cuts them into lines. The summary comes only after the last log has been read, so one log
// that fails ends the run without any figures. Errors go to stderr and give exit code 1.
constexpr qint64 pieceBytes = qint64(4) << 20;
// Far longer than any line the trainer writes (twelve fields of at most 1,000 characters, each
// escaped at most six times over): a longer one is counted as unreadable, never held whole.
constexpr qsizetype maxLineBytes = qsizetype(1) << 20;

// The order is the order of preference, since reportAnswers takes the first path that is a file.
// When both places are the same, the error message names it once.
QStringList defaultAnswerLogPaths()
{
    const QString trainerFolder = trainerProgramFolder(QCoreApplication::applicationDirPath());
    const QString logFolder =
        QFileInfo(scoreLogPath(trainerFolder, QProcessEnvironment::systemEnvironment())).path();
    QStringList paths = {logFolder + u'/' + answerLogFileName,
                         QDir::current().absoluteFilePath(answerLogFileName)};
    paths.removeDuplicates();
    return paths;
}

// Reads a log a piece at a time, so a log of years takes no more memory than a few megabytes.
std::optional<QString> addLogFile(AnswerStats &stats, const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return u"Fehler: Die Datei %1 kann nicht gelesen werden: %2\n"_s.arg(path,
                                                                             file.errorString());
    QByteArray pending;
    qint64 lineNumber = 0;
    bool overlong = false; // the line being read is past the limit: dropped up to its end
    while (true) {
        // An empty piece means the end of the file or a read error; file.error() tells them apart
        // after the loop.
        const QByteArray piece = file.read(pieceBytes);
        if (piece.isEmpty())
            break;
        pending += piece;
        qsizetype start = 0;
        for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1) {
            // Taking the flag back here drops just the one line. It still gets its number, so the
            // lines after it are named correctly.
            if (std::exchange(overlong, false))
                stats.noteUnreadable(name, ++lineNumber);
            else
                stats.addLine(name, ++lineNumber,
                              QByteArrayView(pending).sliced(start, end - start));
        }
        // What stays is the start of a line whose end is in a later piece. It is at most
        // maxLineBytes long after the check below, so `pending` never holds more than that and one
        // piece, 5 MiB.
        pending.remove(0, start);
        if (pending.size() > maxLineBytes) {
            // A line of 10 MiB may be cleared here more than once, but it is counted once, when
            // its line break or the end of the file comes.
            overlong = true;
            pending.clear();
        }
    }
    if (file.error() != QFileDevice::NoError)
        return u"Fehler: Die Datei %1 kann nicht gelesen werden: %2\n"_s.arg(path,
                                                                             file.errorString());
    // The last line may lack its line break. An overlong one counts even if `pending` is empty by
    // now; otherwise empty means that the file ended with a line break.
    if (overlong)
        stats.noteUnreadable(name, ++lineNumber);
    else if (!pending.isEmpty())
        stats.addLine(name, ++lineNumber, pending);
    return std::nullopt;
}

} // namespace

int reportAnswers(const QStringList &logs, const QString &chartPath)
{
    QStringList paths = logs;
    if (paths.isEmpty()) {
        const QStringList tried = defaultAnswerLogPaths();
        for (const QString &path : tried) {
            if (QFileInfo(path).isFile()) {
                paths << path;
                break;
            }
        }
        if (paths.isEmpty()) {
            writeEscaped(stderr, u"Fehler: Die Antworten wurden nicht gefunden. Gesucht in:\n  "
                                 u"%1\n"_s.arg(tried.join(u"\n  "_s)));
            return 1;
        }
    }
    AnswerStats stats;
    QStringList names;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile()) {
            writeEscaped(stderr, u"Fehler: Die Datei %1 wurde nicht gefunden.\n"_s.arg(path));
            return 1;
        }
        // Logs of a class share the file name: they are told apart by their folder.
        const QString name = paths.size() == 1 ? QFileInfo(path).fileName() : path;
        // A log that fails midway has already added some lines to `stats`; that does no harm only
        // because the run ends here.
        if (const std::optional<QString> failure = addLogFile(stats, path, name)) {
            writeEscaped(stderr, *failure);
            return 1;
        }
        names << name;
    }
    writeEscaped(stdout, answerSummary(names, stats));

    const QImage chart = answerChart(stats);
    QSaveFile file(chartPath);
    QImageWriter writer(&file, "png");
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier chart as
    // it was. The order counts: open, write, commit, each only if the one before succeeded.
    if (!file.open(QIODevice::WriteOnly) || !writer.write(chart) || !file.commit()) {
        // UnknownError is also what the writer reports before it has met any error, so then the
        // reason lies with the file: it could not be opened or committed.
        const QString reason = writer.error() != QImageWriter::UnknownError ? writer.errorString()
                                                                            : file.errorString();
        writeEscaped(stderr, u"Fehler: Die Datei %1 kann nicht geschrieben werden: %2\n"_s.arg(
                                 chartPath, reason));
        return 1;
    }
    writeEscaped(stdout,
                 u"Diagramm:             %1 (%2 × %3 Pixel)\n"_s.arg(
                     chartPath, QString::number(chart.width()), QString::number(chart.height())));
    return 0;
}

} // namespace beugung
