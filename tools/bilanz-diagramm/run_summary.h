// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/score_log_reader.h"

#include <QDate>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace beugung {

// Figures over all runs of a score log.
struct RunTotals {
    qint64 runs = 0;
    double points = 0;
    double possiblePoints = 0;
    QDate first; // the earliest and the latest day of a run; invalid without runs
    QDate last;

    void add(const ScoreRow &row);
};

// Points as a share of the possible points, in percent; none for a run without answers (or
// with a share no trainer's run can have, beyond a billion percent).
std::optional<double> ratePercent(double points, double possiblePoints);

// German renderings: "82,3 %" (or "–" without a rate), "12", "21.12.2023",
// "vom 01.12.2023 bis 21.12.2023" (or "am 21.12.2023").
QString percentText(std::optional<double> rate);
QString pointsText(double points);
QString dateText(const QDate &date);
QString periodText(const RunTotals &totals);
// The noun that goes with a count: the singular for exactly one, else the plural.
QString countNoun(qint64 count, const QString &singular, const QString &plural);
QString runsText(qint64 runs);     // "1 Lauf", "6 Läufe"
QString answersText(qint64 count); // "1 Antwort", "0 Antworten"

// The summary bilanz-diagramm prints: runs, points, possible points, the rate, the best run, the
// last five runs and the count of lines that could not be read. It is gathered row by row and
// keeps only what it prints, so a log of any length takes the same memory.
class RunSummary final : public ScoreLogSink {
public:
    void row(const ScoreRow &row) override;
    void unreadableLine(qint64 line) override;

    const RunTotals &totals() const { return m_totals; }
    // The summary text; `logName` heads it.
    QString text(const QString &logName) const;

private:
    RunTotals m_totals;
    std::optional<ScoreRow> m_best;
    std::deque<ScoreRow> m_last; // the last five rows
    qint64 m_unreadable = 0;
    std::vector<qint64> m_unreadableNamed; // the first few of them
};

} // namespace beugung
