// SPDX-License-Identifier: GPL-3.0-or-later
#include "rate_chart.h"

#include "run_summary.h"

#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor ink(0x33, 0x33, 0x33);
const QColor faint(0x77, 0x77, 0x77);
const QColor grid(0xe3, 0xe3, 0xe3);
const QColor runColour(0x1f, 0x5f, 0xa8);
const QColor overallColour(0xd9, 0x6c, 0x00);

constexpr qint64 secondsPerDay = 24 * 60 * 60;
constexpr int maxTicks = 8;

struct RatedRun {
    qint64 seconds; // the run's moment on the time axis
    double rate;
};

QFont font(int pixelSize, bool bold = false)
{
    QFont f(u"Liberation Sans"_s);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

qint64 secondsOf(const QDate &date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

struct Tick {
    qint64 seconds;
    QString label;
};

// Midnights at a step of days or months, whichever first gives at most maxTicks ticks; a week
// step starts on Mondays, a month step on the first of the month.
std::vector<Tick> dateTicks(qint64 from, qint64 to)
{
    const QDate firstDay = QDateTime::fromSecsSinceEpoch(from, Qt::UTC).date();
    const QDate lastDay = QDateTime::fromSecsSinceEpoch(to, Qt::UTC).date();
    for (int days : {1, 2, 7, 14}) {
        std::vector<Tick> ticks;
        for (QDate d = firstDay; d <= lastDay; d = d.addDays(1)) {
            const qint64 s = secondsOf(d);
            if (s >= from && s <= to && d.toJulianDay() % days == 0) // day 0 was a Monday
                ticks.push_back({s, d.toString(u"dd.MM.yyyy"_s)});
        }
        if (ticks.size() <= maxTicks)
            return ticks;
    }
    const QLocale german(QLocale::German, QLocale::Germany);
    for (int months : {1, 2, 3, 6, 12, 24, 60, 120}) {
        std::vector<Tick> ticks;
        for (QDate d(firstDay.year(), firstDay.month(), 1); d <= lastDay; d = d.addMonths(1)) {
            const qint64 s = secondsOf(d);
            if (s >= from && (d.year() * 12 + d.month() - 1) % months == 0)
                ticks.push_back({s, german.toString(d, months >= 12 ? u"yyyy"_s : u"MMM yyyy"_s)});
        }
        if (ticks.size() <= maxTicks)
            return ticks;
    }
    return {};
}

} // namespace

QImage rateChart(const ScoreLogContents &contents, QSize size)
{
    std::vector<RatedRun> runs;
    for (const ScoreRow &row : contents.rows) {
        if (const std::optional<double> rate = ratePercent(row.points, row.possiblePoints))
            runs.push_back({row.moment().toSecsSinceEpoch(), *rate});
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const RatedRun &a, const RatedRun &b) { return a.seconds < b.seconds; });
    const RunTotals totals = runTotals(contents);
    const std::optional<double> overall = ratePercent(totals.points, totals.possiblePoints);

    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Title and a line that sums the log up.
    painter.setPen(ink);
    painter.setFont(font(26, true));
    painter.drawText(QRectF(40, 18, size.width() - 80, 36), Qt::AlignLeft | Qt::AlignVCenter,
                     u"Beugungstraining: Quote je Lauf"_s);
    painter.setPen(faint);
    painter.setFont(font(16));
    const QString subtitle = totals.runs == 0 ? u"Noch keine Läufe"_s
                                              : runsText(totals.runs) + u' ' + periodText(totals) +
                                                    u", zusammen "_s + pointsText(totals.points) +
                                                    u" von "_s + pointsText(totals.possiblePoints) +
                                                    u" Punkten ("_s + percentText(overall) + u')';
    painter.drawText(QRectF(40, 56, size.width() - 80, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     subtitle);

    const QRectF plot(QPointF(100, 110), QPointF(size.width() - 130, size.height() - 90));

    // Rates run from 0 to 100 %, below 0 only when hints cost more than was won.
    double lowest = 0, highest = 100;
    for (const RatedRun &run : runs) {
        lowest = std::min(lowest, std::floor(run.rate / 10) * 10);
        highest = std::max(highest, std::ceil(run.rate / 10) * 10);
    }
    const double rateStep = highest - lowest > 150 ? 20 : 10;
    const auto yOf = [&](double rate) {
        return plot.bottom() - (rate - lowest) / (highest - lowest) * plot.height();
    };

    // Time axis: the span of the runs, a whole day at least, with a little room at both ends.
    qint64 from = runs.empty() ? 0 : runs.front().seconds;
    qint64 to = runs.empty() ? secondsPerDay : runs.back().seconds;
    if (to - from < secondsPerDay) {
        from = from - from % secondsPerDay;
        to = from + secondsPerDay;
    }
    const qint64 margin = (to - from) / 25;
    from -= margin;
    to += margin;
    const auto xOf = [&](qint64 seconds) {
        return plot.left() + double(seconds - from) / double(to - from) * plot.width();
    };

    // Grid, axes and their labels.
    const QLocale german(QLocale::German, QLocale::Germany);
    painter.setFont(font(15));
    for (double rate = lowest; rate <= highest + 1e-9; rate += rateStep) {
        const double y = yOf(rate);
        painter.setPen(QPen(grid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(ink);
        painter.drawText(QRectF(plot.left() - 80, y - 10, 70, 20),
                         Qt::AlignRight | Qt::AlignVCenter,
                         german.toString(rate, 'f', 0) + u" %"_s);
    }
    if (!runs.empty()) {
        for (const Tick &tick : dateTicks(from, to)) {
            const double x = xOf(tick.seconds);
            painter.setPen(QPen(grid, 1));
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(ink);
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 6));
            painter.drawText(QRectF(x - 70, plot.bottom() + 8, 140, 22), Qt::AlignCenter,
                             tick.label);
        }
    }
    painter.setPen(QPen(ink, 1.5));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    if (lowest < 0) {
        painter.setPen(QPen(faint, 1));
        painter.drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
    }

    painter.setFont(font(16, true));
    painter.setPen(ink);
    painter.drawText(QRectF(plot.left(), plot.bottom() + 34, plot.width(), 28), Qt::AlignCenter,
                     u"Datum"_s);
    painter.save();
    painter.translate(28, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -14, plot.height(), 28), Qt::AlignCenter,
                     u"Quote in Prozent"_s);
    painter.restore();

    if (runs.empty()) {
        painter.setFont(font(20));
        painter.setPen(faint);
        painter.drawText(plot, Qt::AlignCenter, u"Noch keine Läufe mit Antworten"_s);
        return image;
    }

    // The overall rate, dashed, named at the right end.
    if (overall) {
        const double y = yOf(*overall);
        painter.setPen(QPen(overallColour, 2, Qt::DashLine));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setFont(font(14, true));
        painter.setPen(overallColour);
        painter.drawText(QRectF(plot.right() + 8, y - 20, 120, 40),
                         Qt::AlignLeft | Qt::AlignVCenter, u"Gesamt\n"_s + percentText(overall));
    }

    // The runs: a line through them in time order and a dot for each.
    QPainterPath path;
    path.moveTo(xOf(runs.front().seconds), yOf(runs.front().rate));
    for (const RatedRun &run : runs)
        path.lineTo(xOf(run.seconds), yOf(run.rate));
    painter.setPen(QPen(runColour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    const double radius = runs.size() > 80 ? 3 : 5;
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(runColour);
    for (const RatedRun &run : runs)
        painter.drawEllipse(QPointF(xOf(run.seconds), yOf(run.rate)), radius, radius);
    return image;
}
