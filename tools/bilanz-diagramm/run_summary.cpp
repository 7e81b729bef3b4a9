// SPDX-License-Identifier: GPL-3.0-or-later
#include "run_summary.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Gathers a score log's runs into the printed summary and renders counts, points, rates and
// periods as German text. Rows arrive one by one in row(), which adds each to the totals, compares
// it with the best run so far and puts it in a short queue; unreadable lines are counted apart.
// text() only reads that state, so it works at any moment, even before the first row.
// ratePercent() decides whether a run has a rate at all, and a run without one still counts in the
// totals but cannot become the best.
constexpr std::size_t lastRunsShown = 5;
constexpr std::size_t unreadableLinesNamed = 10;

QString rightAligned(const QString &text, qsizetype width)
{
    return QString(std::max<qsizetype>(0, width - text.size()), u' ') + text;
}

QString label(const QString &text)
{
    // The longest label, "Nicht lesbare Zeilen" with its colon, has 21 characters, so 22 leaves
    // one space before the value.
    return QString(text + u':').leftJustified(22);
}

// The better of two runs: the higher rate, then more possible points, then the later run.
bool betterRun(const ScoreRow &a, const ScoreRow &b)
{
    // Both runs must have a rate, as the optionals are dereferenced unchecked: row() tests the new
    // run first, and the best run got in by the same test.
    const double rateA = *ratePercent(a.points, a.possiblePoints);
    const double rateB = *ratePercent(b.points, b.possiblePoints);
    if (rateA != rateB)
        return rateA > rateB;
    if (a.possiblePoints != b.possiblePoints)
        return a.possiblePoints > b.possiblePoints;
    // An equal moment counts as better too, so of two runs alike in everything compared the one
    // read later wins.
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

QString unreadableText(qint64 count, const std::vector<qint64> &named)
{
    QString text = QString::number(count);
    if (count == 0)
        return text;
    QStringList numbers;
    for (qint64 line : named)
        numbers << QString::number(line);
    // With 12 unreadable lines, ten numbers are listed and "…" stands for the other two.
    if (count > qint64(named.size()))
        numbers << u"…"_s;
    return text + (count == 1 ? u" (Zeile "_s : u" (Zeilen "_s) + numbers.join(u", "_s) + u')';
}

} // namespace

void RunTotals::add(const ScoreRow &row)
{
    ++runs;
    points += row.points;
    possiblePoints += row.possiblePoints;
    if (!first.isValid() || row.date < first)
        first = row.date;
    if (!last.isValid() || row.date > last)
        last = row.date;
}

std::optional<double> ratePercent(double points, double possiblePoints)
{
    if (possiblePoints <= 0)
        return std::nullopt;
    // A trainer's points fields hold four characters, so no run of its reaches a million percent;
    // texts like "1e300" are numbers too, but their share is no rate worth an axis.
    constexpr double beyondAnyRun = 1e9;
    const double rate = 100.0 * points / possiblePoints;
    // The product can overflow to infinity, and a NaN passes the test for zero above, since
    // comparisons with NaN are false; both end here.
    if (!std::isfinite(rate) || std::abs(rate) > beyondAnyRun)
        return std::nullopt;
    return rate;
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
    // Without runs both dates are invalid and equal, which would give "am " and no date, so text()
    // checks the run count first.
    if (totals.first == totals.last)
        return u"am "_s + dateText(totals.first);
    return u"vom "_s + dateText(totals.first) + u" bis "_s + dateText(totals.last);
}

QString countNoun(qint64 count, const QString &singular, const QString &plural)
{
    return count == 1 ? singular : plural;
}

QString runsText(qint64 runs)
{
    return QString::number(runs) + u' ' + countNoun(runs, u"Lauf"_s, u"Läufe"_s);
}

QString answersText(qint64 count)
{
    return QString::number(count) + u' ' + countNoun(count, u"Antwort"_s, u"Antworten"_s);
}

void RunSummary::row(const ScoreRow &row)
{
    m_totals.add(row);
    if (ratePercent(row.points, row.possiblePoints) && (!m_best || betterRun(row, *m_best)))
        m_best = row;
    m_last.push_back(row);
    // The sixth row pushes out the first; m_best holds its own copy, so the best run outlives its
    // place in the queue.
    if (m_last.size() > lastRunsShown)
        m_last.pop_front();
}

void RunSummary::unreadableLine(qint64 line)
{
    ++m_unreadable;
    if (m_unreadableNamed.size() < unreadableLinesNamed)
        m_unreadableNamed.push_back(line);
}

QString RunSummary::text(const QString &logName) const
{
    QString text = logName + u": "_s +
                   (m_totals.runs == 0 ? u"keine Läufe"_s
                                       : runsText(m_totals.runs) + u' ' + periodText(m_totals)) +
                   u"\n\n"_s;
    text += label(u"Läufe"_s) + QString::number(m_totals.runs) + u'\n';
    text += label(u"Punkte"_s) + pointsText(m_totals.points) + u'\n';
    text += label(u"Mögliche Punkte"_s) + pointsText(m_totals.possiblePoints) + u'\n';
    text += label(u"Quote"_s) + percentText(ratePercent(m_totals.points, m_totals.possiblePoints)) +
            u'\n';

    std::vector<const ScoreRow *> listed;
    if (m_best)
        listed.push_back(&*m_best);
    // The best run may be among these too and is then listed twice, which puts its own line and
    // the list in the same column widths.
    for (const ScoreRow &row : m_last)
        listed.push_back(&row);
    const QStringList lines = runLines(listed);
    text += label(u"Bester Lauf"_s) + (m_best ? lines.constFirst() : u"–"_s) + u'\n';
    if (!m_last.empty()) {
        // Six runs give the first heading, five the second. The heading spells out the number, so
        // it has to change together with lastRunsShown.
        text += m_totals.runs > qint64(m_last.size()) ? u"\nLetzte fünf Läufe:\n"_s
                                                      : u"\nAlle Läufe:\n"_s;
        for (qsizetype i = m_best ? 1 : 0; i < lines.size(); ++i)
            text += u"  "_s + lines.at(i) + u'\n';
    }
    text += u'\n' + label(u"Nicht lesbare Zeilen"_s) +
            unreadableText(m_unreadable, m_unreadableNamed) + u'\n';
    return text;
}

} // namespace beugung
