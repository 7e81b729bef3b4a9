// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_summary.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int lastRunsShown = 5;
constexpr int unreadableLinesNamed = 10;

QString rightAligned(const QString &text, qsizetype width)
{
    return QString(std::max<qsizetype>(0, width - text.size()), u' ') + text;
}

QString label(const QString &text)
{
    return QString(text + u':').leftJustified(22);
}

// The better of two runs: the higher rate, then more possible points, then the later run.
bool betterRun(const ScoreRow &a, const ScoreRow &b)
{
    const double rateA = *ratePercent(a.points, a.possiblePoints);
    const double rateB = *ratePercent(b.points, b.possiblePoints);
    if (rateA != rateB)
        return rateA > rateB;
    if (a.possiblePoints != b.possiblePoints)
        return a.possiblePoints > b.possiblePoints;
    return a.moment() >= b.moment();
}

// Run lines with their points columns aligned among them.
QStringList runLines(const std::vector<const ScoreRow *> &runs)
{
    qsizetype timeWidth = 0, pointsWidth = 0, possibleWidth = 0, rateWidth = 0;
    for (const ScoreRow *run : runs) {
        timeWidth = std::max(timeWidth, run->timeText.size());
        pointsWidth = std::max(pointsWidth, pointsText(run->points).size());
        possibleWidth = std::max(possibleWidth, pointsText(run->possiblePoints).size());
        rateWidth =
            std::max(rateWidth, percentText(ratePercent(run->points, run->possiblePoints)).size());
    }
    QStringList lines;
    for (const ScoreRow *run : runs)
        lines << dateText(run->date) + u"  "_s + run->timeText.leftJustified(timeWidth) + u"  "_s +
                     rightAligned(pointsText(run->points), pointsWidth) + u" von "_s +
                     rightAligned(pointsText(run->possiblePoints), possibleWidth) +
                     u" Punkten  "_s +
                     rightAligned(percentText(ratePercent(run->points, run->possiblePoints)),
                                  rateWidth);
    return lines;
}

QString unreadableText(const std::vector<int> &lines)
{
    QString text = QString::number(lines.size());
    if (lines.empty())
        return text;
    QStringList numbers;
    for (std::size_t i = 0; i < lines.size() && i < unreadableLinesNamed; ++i)
        numbers << QString::number(lines[i]);
    if (lines.size() > unreadableLinesNamed)
        numbers << u"…"_s;
    return text + (lines.size() == 1 ? u" (Zeile "_s : u" (Zeilen "_s) + numbers.join(u", "_s) +
           u')';
}

} // namespace

RunTotals runTotals(const ScoreLogContents &contents)
{
    RunTotals totals;
    for (const ScoreRow &row : contents.rows) {
        ++totals.runs;
        totals.points += row.points;
        totals.possiblePoints += row.possiblePoints;
        if (!totals.first.isValid() || row.date < totals.first)
            totals.first = row.date;
        if (!totals.last.isValid() || row.date > totals.last)
            totals.last = row.date;
    }
    return totals;
}

std::optional<double> ratePercent(double points, double possiblePoints)
{
    if (possiblePoints <= 0)
        return std::nullopt;
    return 100.0 * points / possiblePoints;
}

QString percentText(std::optional<double> rate)
{
    if (!rate)
        return u"–"_s;
    return QLocale(QLocale::German, QLocale::Germany).toString(*rate, 'f', 1) + u" %"_s;
}

QString pointsText(double points)
{
    return QLocale::c().toString(points, 'f', QLocale::FloatingPointShortest);
}

QString dateText(const QDate &date)
{
    return date.toString(u"dd.MM.yyyy"_s);
}

QString periodText(const RunTotals &totals)
{
    if (totals.first == totals.last)
        return u"am "_s + dateText(totals.first);
    return u"vom "_s + dateText(totals.first) + u" bis "_s + dateText(totals.last);
}

QString runsText(int runs)
{
    return QString::number(runs) + (runs == 1 ? u" Lauf"_s : u" Läufe"_s);
}

QString runSummary(const QString &logName, const ScoreLogContents &contents)
{
    const RunTotals totals = runTotals(contents);
    QString text =
        logName + u": "_s +
        (totals.runs == 0 ? u"keine Läufe"_s : runsText(totals.runs) + u' ' + periodText(totals)) +
        u"\n\n"_s;
    text += label(u"Läufe"_s) + QString::number(totals.runs) + u'\n';
    text += label(u"Punkte"_s) + pointsText(totals.points) + u'\n';
    text += label(u"Mögliche Punkte"_s) + pointsText(totals.possiblePoints) + u'\n';
    text +=
        label(u"Quote"_s) + percentText(ratePercent(totals.points, totals.possiblePoints)) + u'\n';

    const ScoreRow *best = nullptr;
    for (const ScoreRow &row : contents.rows) {
        if (ratePercent(row.points, row.possiblePoints) && (!best || betterRun(row, *best)))
            best = &row;
    }
    std::vector<const ScoreRow *> listed;
    if (best)
        listed.push_back(best);
    const std::size_t shown = std::min<std::size_t>(contents.rows.size(), lastRunsShown);
    for (std::size_t i = contents.rows.size() - shown; i < contents.rows.size(); ++i)
        listed.push_back(&contents.rows[i]);
    const QStringList lines = runLines(listed);
    text += label(u"Bester Lauf"_s) + (best ? lines.constFirst() : u"–"_s) + u'\n';
    if (shown > 0) {
        text += contents.rows.size() > shown ? u"\nLetzte fünf Läufe:\n"_s : u"\nAlle Läufe:\n"_s;
        for (qsizetype i = best ? 1 : 0; i < lines.size(); ++i)
            text += u"  "_s + lines.at(i) + u'\n';
    }
    text +=
        u'\n' + label(u"Nicht lesbare Zeilen"_s) + unreadableText(contents.unreadableLines) + u'\n';
    return text;
}
