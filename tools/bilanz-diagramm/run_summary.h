// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/score_log_reader.h"

#include <QDate>
#include <QString>
#include <optional>

// Figures over all runs of a score log.
struct RunTotals {
    int runs = 0;
    double points = 0;
    double possiblePoints = 0;
    QDate first; // the earliest and the latest day of a run; invalid without runs
    QDate last;
};

RunTotals runTotals(const ScoreLogContents &contents);

// Points as a share of the possible points, in percent; none for a run without answers.
std::optional<double> ratePercent(double points, double possiblePoints);

// German renderings: "82,3 %" (or "–" without a rate), "12", "21.12.2023",
// "vom 01.12.2023 bis 21.12.2023" (or "am 21.12.2023").
QString percentText(std::optional<double> rate);
QString pointsText(double points);
QString dateText(const QDate &date);
QString periodText(const RunTotals &totals);
QString runsText(int runs); // "1 Lauf", "6 Läufe"

// The summary bilanz-diagramm prints: runs, points, possible points, the rate, the best run, the
// last five runs and the count of lines that could not be read. `logName` heads it.
QString runSummary(const QString &logName, const ScoreLogContents &contents);
