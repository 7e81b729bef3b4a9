// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scorelog/score_log_reader.h"

#include <QImage>
#include <QSize>

constexpr QSize rateChartSize{1200, 675};

// A chart of each run's rate (points in percent of the possible points) over time: the runs in
// order of their date and time on a time axis with German dates, the overall rate as a dashed
// line, and a title that sums the log up. Runs without answers have no rate and are left out.
// Needs a QGuiApplication for its fonts.
QImage rateChart(const ScoreLogContents &contents, QSize size = rateChartSize);
