// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "run_summary.h"
#include "scorelog/score_log_reader.h"

#include <QImage>
#include <QSize>
#include <map>
#include <vector>

namespace beugung {

constexpr QSize rateChartSize{1200, 675};

// The rates of a log's runs, gathered row by row in bounded memory: every run while there are
// about as many as the chart has pixel columns, past that the lowest, highest and summed rate of
// the runs in each of a few thousand equal spans of time, which a pixel column of the chart
// covers several of. Runs without answers have no rate and are left out.
class RunSeries final : public ScoreLogSink {
public:
    // Runs kept one by one; the spans take over past this many.
    static constexpr std::size_t runsKeptSingly = 1200;

    void row(const ScoreRow &row) override;
    void unreadableLine(qint64) override {}

    struct Run {
        qint64 seconds; // the run's moment on the time axis
        double rate;
    };
    struct Span {
        double lowest;
        double highest;
        double sum;
        qint64 runs;
    };

    qint64 runs() const { return m_runs; }
    bool single() const { return m_spans.empty(); }
    // With single(): every run, in file order.
    const std::vector<Run> &singleRuns() const { return m_single; }
    // Otherwise: the spans that hold runs, by their start, each `spanSeconds()` long.
    const std::map<qint64, Span> &spans() const { return m_spans; }
    qint64 spanSeconds() const { return m_spanSeconds; }
    qint64 firstSeconds() const { return m_first; }
    qint64 lastSeconds() const { return m_last; }
    double lowestRate() const { return m_lowest; }
    double highestRate() const { return m_highest; }

private:
    void addToSpans(const Run &run);

    qint64 m_runs = 0;
    qint64 m_first = 0, m_last = 0;
    double m_lowest = 0, m_highest = 0;
    std::vector<Run> m_single;
    std::map<qint64, Span> m_spans; // by span number: the start divided by m_spanSeconds
    qint64 m_spanSeconds = 1;
};

// A chart of each run's rate (points in percent of the possible points) over time: the runs in
// order of their date and time on a time axis with German dates, the overall rate as a dashed
// line, and a title that sums the log up. A line runs through every run while there are no more
// runs than pixel columns; past that each column shows the range of the runs it covers and the
// line their mean. Needs a QGuiApplication for its fonts.
QImage rateChart(const RunSeries &series, const RunTotals &totals, QSize size = rateChartSize);

} // namespace beugung
