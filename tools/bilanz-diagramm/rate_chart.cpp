// SPDX-License-Identifier: GPL-3.0-or-later
#include "rate_chart.h"

#include "chart_style.h"
#include "run_summary.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

const QColor runColour(0x1f, 0x5f, 0xa8);
const QColor overallColour(0xd9, 0x6c, 0x00);
const QColor rangeColour(0xb4, 0xcb, 0xe6); // the run colour, pale: the range of a pixel column

constexpr qint64 secondsPerDay = 24 * 60 * 60;
constexpr int maxTicks = 8;

// Spans of time the runs are summed in, at most; with a plot some 1,000 pixels wide, a pixel
// column covers four of them at least, so a span's runs land in the column they belong to.
constexpr qint64 spansKept = 8192;
qint64 floorDivided(qint64 value, qint64 by)
{
    const qint64 quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Segment by segment: stroked as one path, a line through thousands of runs costs the rasteriser
// seconds, since every crossing of the line with itself adds up.
void drawLineThrough(QPainter &painter, const std::vector<QPointF> &points)
{
    for (std::size_t i = 1; i < points.size(); ++i)
        painter.drawLine(points[i - 1], points[i]);
    if (points.size() == 1)
        painter.drawPoint(points.front());
}

qint64 secondsOf(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

struct Tick {
    qint64 seconds;
    QString label;
};

// Midnights at a step of days, months or years, whichever first gives at most maxTicks ticks; a
// week step starts on Mondays, a month step on the first of the month. Each step is walked tick
// by tick and given up past maxTicks, so a log that spans millennia costs no more than one that
// spans a week.
std::vector<Tick> dateTicks(qint64 from, qint64 to)
{
    const QDate firstDay = QDateTime::fromSecsSinceEpoch(from, Qt::UTC).date();
    const QDate lastDay = QDateTime::fromSecsSinceEpoch(to, Qt::UTC).date();
    for (int days : {1, 2, 7, 14}) {
        if ((lastDay.toJulianDay() - firstDay.toJulianDay()) / days > maxTicks + 1)
            continue;
        std::vector<Tick> ticks;
        const qint64 late = firstDay.toJulianDay() % days; // day 0 was a Monday
        for (QDate d = firstDay.addDays(late ? days - late : 0); d <= lastDay;
             d = d.addDays(days)) {
            const qint64 s = secondsOf(d);
            if (s >= from && s <= to)
                ticks.push_back({s, d.toString(u"dd.MM.yyyy"_s)});
        }
        if (ticks.size() <= maxTicks)
            return ticks;
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    const auto monthNumber = [](const QDate &d) { return qint64(d.year()) * 12 + d.month() - 1; };
    for (int months :
         {1, 2, 3, 6, 12, 24, 60, 120, 240, 600, 1200, 2400, 6000, 12000, 24000, 60000}) {
        if ((monthNumber(lastDay) - monthNumber(firstDay)) / months > maxTicks + 1)
            continue;
        std::vector<Tick> ticks;
        const QDate firstMonth(firstDay.year(), firstDay.month(), 1);
        const qint64 late = monthNumber(firstMonth) % months;
        for (QDate d = firstMonth.addMonths(int(late ? months - late : 0)); d <= lastDay;
             d = d.addMonths(months)) {
            const qint64 s = secondsOf(d);
            if (s >= from)
                ticks.push_back({s, german.toString(d, months >= 12 ? u"yyyy"_s : u"MMM yyyy"_s)});
        }
        if (ticks.size() <= maxTicks)
            return ticks;
    }
    return {};
}

} // namespace

void RunSeries::row(const ScoreRow &row)
{
    const std::optional<double> rate = ratePercent(row.points, row.possiblePoints);
    if (!rate)
        return;
    // The row's moment() in seconds, without making a QDateTime of each of a million rows.
    constexpr qint64 julianDayOf1970 = 2440588;
    const qint64 seconds = (row.date.toJulianDay() - julianDayOf1970) * secondsPerDay +
                           (row.time.isValid() ? row.time.msecsSinceStartOfDay() / 1000 : 0);
    const Run run{seconds, *rate};
    if (m_runs == 0) {
        m_first = m_last = run.seconds;
        m_lowest = m_highest = run.rate;
    }
    ++m_runs;
    m_first = std::min(m_first, run.seconds);
    m_last = std::max(m_last, run.seconds);
    m_lowest = std::min(m_lowest, run.rate);
    m_highest = std::max(m_highest, run.rate);
    if (!m_spans.empty()) {
        addToSpans(run);
        return;
    }
    m_single.push_back(run);
    if (m_single.size() <= runsKeptSingly)
        return;
    // Too many for a line through each: from here on the runs are summed per span of time.
    while (floorDivided(m_last, m_spanSeconds) - floorDivided(m_first, m_spanSeconds) >= spansKept)
        m_spanSeconds *= 2;
    for (const Run &single : m_single)
        addToSpans(single);
    std::vector<Run>().swap(m_single);
}

void RunSeries::addToSpans(const Run &run)
{
    const qint64 key = floorDivided(run.seconds, m_spanSeconds);
    const auto [at, added] = m_spans.try_emplace(key, Span{run.rate, run.rate, 0, 0});
    Span &span = at->second;
    span.lowest = std::min(span.lowest, run.rate);
    span.highest = std::max(span.highest, run.rate);
    span.sum += run.rate;
    ++span.runs;
    // A run out of the spans' range doubles their length until it fits.
    while (m_spans.rbegin()->first - m_spans.begin()->first >= spansKept) {
        std::map<qint64, Span> merged;
        for (const auto &[number, old] : m_spans) {
            const auto [into, fresh] = merged.try_emplace(floorDivided(number, 2), old);
            if (fresh)
                continue;
            Span &both = into->second;
            both.lowest = std::min(both.lowest, old.lowest);
            both.highest = std::max(both.highest, old.highest);
            both.sum += old.sum;
            both.runs += old.runs;
        }
        m_spans = std::move(merged);
        m_spanSeconds *= 2;
    }
}

QImage rateChart(const RunSeries &series, const RunTotals &totals, QSize size)
{
    const bool noRuns = series.runs() == 0;
    const std::optional<double> overall = ratePercent(totals.points, totals.possiblePoints);

    ChartCanvas canvas(size);
    QPainter &painter = canvas.painter();
    const QString summary = totals.runs == 0 ? u"Noch keine Läufe"_s
                                             : runsText(totals.runs) + u' ' + periodText(totals) +
                                                   u", zusammen "_s + pointsText(totals.points) +
                                                   u" von "_s + pointsText(totals.possiblePoints) +
                                                   u" Punkten ("_s + percentText(overall) + u')';
    drawChartHeading(painter, size.width(), u"Beugungstraining: Quote je Lauf"_s, summary);

    const QRectF plot(QPointF(100, 110), QPointF(size.width() - 130, size.height() - 90));

    // Rates run from 0 to 100 %, below 0 only when hints cost more than was won.
    double lowest = 0, highest = 100;
    if (!noRuns) {
        lowest = std::min(lowest, std::floor(series.lowestRate() / 10) * 10);
        highest = std::max(highest, std::ceil(series.highestRate() / 10) * 10);
    }
    // Ten or twenty percent between grid lines, as long as that gives no more than 15 of them;
    // a hand-edited log may hold rates of thousands of percent, whose axis takes a coarser step.
    double rateStep = highest - lowest > 150 ? 20 : 10;
    for (double coarser = 50; (highest - lowest) / rateStep > 15; coarser *= 10) {
        for (double step : {coarser, 2 * coarser, 4 * coarser}) {
            rateStep = step;
            if ((highest - lowest) / rateStep <= 15)
                break;
        }
    }
    if (rateStep > 20) {
        lowest = std::floor(lowest / rateStep) * rateStep;
        highest = std::ceil(highest / rateStep) * rateStep;
    }
    const auto yOf = [&](double rate) {
        return plot.bottom() - (rate - lowest) / (highest - lowest) * plot.height();
    };

    // Time axis: the span of the runs, a whole day at least, with a little room at both ends.
    qint64 from = noRuns ? 0 : series.firstSeconds();
    qint64 to = noRuns ? secondsPerDay : series.lastSeconds();
    if (to - from < secondsPerDay) {
        from = floorDivided(from, secondsPerDay) * secondsPerDay;
        to = from + secondsPerDay;
    }
    const qint64 margin = (to - from) / 25;
    from -= margin;
    to += margin;
    const auto xOf = [&](qint64 seconds) {
        return plot.left() + double(seconds - from) / double(to - from) * plot.width();
    };

    // Grid, axes and their labels.
    painter.setFont(chartFont(15));
    drawPercentGrid(painter, plot, lowest, highest, rateStep);
    if (!noRuns) {
        for (const Tick &tick : dateTicks(from, to)) {
            const double x = xOf(tick.seconds);
            painter.setPen(QPen(chartGrid, 1));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(chartInk);
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 6));
            painter.drawText(QRectF(x - 70, plot.bottom() + 8, 140, 22), Qt::AlignCenter,
                             tick.label);
        }
    }
    painter.setPen(QPen(chartInk, 1.5));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (lowest < 0) {
        painter.setPen(QPen(chartFaint, 1));
        painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    }

    painter.setFont(chartFont(16, true));
    painter.setPen(chartInk);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 34, plot.width(), 28), Qt::AlignCenter,
                     u"Datum"_s);
    drawUprightAxisTitle(painter, plot, u"Quote in Prozent"_s);

    if (noRuns) {
        painter.setFont(chartFont(20));
        painter.setPen(chartFaint);
        painter.drawText(plot, Qt::AlignCenter, u"Noch keine Läufe mit Antworten"_s);
        return canvas.finish();
    }

    // The overall rate, dashed, named at the right end.
    if (overall) {
        const double y = yOf(*overall);
        painter.setPen(QPen(overallColour, 2, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setFont(chartFont(14, true));
        painter.setPen(overallColour);
        painter.drawText(QRectF(plot.right() + 8, y - 20, 120, 40),
                         Qt::AlignLeft | Qt::AlignVCenter, u"Gesamt\n"_s + percentText(overall));
    }

    const QPen linePen(runColour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const int columns = std::max(1, static_cast<int>(plot.width()));
    if (series.single() && series.runs() <= columns) {
        // The runs: a line through them in time order and a dot for each.
        std::vector<RunSeries::Run> runs = series.singleRuns();
        std::stable_sort(runs.begin(), runs.end(),
                         [](const auto &a, const auto &b) { return a.seconds < b.seconds; });
        std::vector<QPointF> points;
        points.reserve(runs.size());
        for (const RunSeries::Run &run : runs)
            points.emplace_back(xOf(run.seconds), yOf(run.rate));
        painter.setPen(linePen);
        painter.setBrush(Qt::NoBrush);
        drawLineThrough(painter, points);
        const double radius = runs.size() > 80 ? 3 : 5;
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(runColour);
        for (const QPointF &point : points)
            painter.drawEllipse(point, radius, radius);
        return canvas.finish();
    }

    // More runs than pixel columns: per column, the range of the runs it covers as a pale bar
    // and their mean as the line.
    std::vector<RunSeries::Span> perColumn(static_cast<std::size_t>(columns),
                                           RunSeries::Span{0, 0, 0, 0});
    const auto addToColumn = [&](qint64 seconds, const RunSeries::Span &span) {
        const int column =
            std::clamp(static_cast<int>(std::floor(xOf(seconds) - plot.left())), 0, columns - 1);
        RunSeries::Span &into = perColumn[static_cast<std::size_t>(column)];
        if (into.runs == 0) {
            into = span;
            return;
        }
        into.lowest = std::min(into.lowest, span.lowest);
        into.highest = std::max(into.highest, span.highest);
        into.sum += span.sum;
        into.runs += span.runs;
    };
    for (const RunSeries::Run &run : series.singleRuns())
        addToColumn(run.seconds, {run.rate, run.rate, run.rate, 1});
    for (const auto &[number, span] : series.spans())
        addToColumn(number * series.spanSeconds() + series.spanSeconds() / 2, span);
    std::vector<QPointF> means;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(rangeColour, 1));
    for (int column = 0; column < columns; ++column) {
        const RunSeries::Span &span = perColumn[static_cast<std::size_t>(column)];
        if (span.runs == 0)
            continue;
        const double x = plot.left() + column + 0.5;
        painter.drawLine(QPointF(x, yOf(span.highest)), QPointF(x, yOf(span.lowest)));
        means.emplace_back(x, yOf(span.sum / double(span.runs)));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(linePen);
    drawLineThrough(painter, means);
    return canvas.finish();
}

} // namespace beugung
