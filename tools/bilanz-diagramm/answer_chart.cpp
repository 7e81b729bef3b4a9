// SPDX-License-Identifier: GPL-3.0-or-later
#include "answer_chart.h"

#include "chart_style.h"
#include "run_summary.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace beugung {

namespace {

// Paints the share of wrong answers per case as a bar chart and returns the finished image. A
// first pass over the cases finds the top of the percent axis, a second draws bar, percentage,
// case name and answer count; both take their rates from errorRate, which may give none. The grid
// and yOf must use the same `highest`, or the bars would not match the lines. The grid is drawn
// first so that the bars cover it, the axes last so that they cover the feet of the bars.
const QColor barColour(0xc0, 0x39, 0x2b);

std::optional<double> errorRate(const AnswerCount &count)
{
    return ratePercent(static_cast<double>(count.wrong), static_cast<double>(count.answers));
}

} // namespace

QImage answerChart(const AnswerStats &stats, QSize size)
{
    ChartCanvas canvas(size);
    QPainter &painter = canvas.painter();
    drawChartHeading(painter, size.width(), u"Beugungstraining: Fehlerquote je Kasus"_s,
                     stats.total.answers == 0
                         ? u"Noch keine Antworten"_s
                         : u"%1, davon %2 falsch (%3)"_s.arg(answersText(stats.total.answers))
                               .arg(stats.total.wrong)
                               .arg(percentText(errorRate(stats.total))));

    const QRectF plot(QPointF(100, 110), QPointF(size.width() - 40, size.height() - 100));
    // 0 to 100 %, or to the next ten above the highest rate when all are low: small rates stay
    // readable.
    double highest = 10;
    // A highest rate of 23.4 % gives an axis up to 30. With no rate at all the top stays at 10, so
    // yOf never divides by zero.
    for (const AnswerCount &count : stats.perCase)
        if (const std::optional<double> rate = errorRate(count))
            highest = std::max(highest, std::ceil(*rate / 10) * 10);
    highest = std::min(highest, 100.0);
    // Each step divides its axis top evenly, so the top edge gets a line of its own: up to 30 in
    // steps of 5 makes seven lines, and no top makes more than eleven.
    const double step = highest > 50 ? 10 : (highest > 20 ? 5 : 2);
    // y grows downwards, hence the subtraction: in the default size the plot runs from 110 to 575,
    // and 15 % on an axis up to 30 lies at 342.5.
    const auto yOf = [&](double rate) { return plot.bottom() - rate / highest * plot.height(); };

    painter.setFont(chartFont(15));
    drawPercentGrid(painter, plot, 0, highest, step);

    const double slot = plot.width() / static_cast<double>(stats.perCase.size());
    for (std::size_t i = 0; i < stats.perCase.size(); ++i) {
        const double x = plot.left() + slot * static_cast<double>(i);
        const AnswerCount &count = stats.perCase[i];
        const std::optional<double> rate = errorRate(count);
        if (rate) {
            const QRectF bar(QPointF(x + slot * 0.18, yOf(*rate)),
                             QPointF(x + slot * 0.82, plot.bottom()));
            painter.fillRect(bar, barColour);
            painter.setPen(chartInk);
            painter.setFont(chartFont(15, true));
            // Even a bar of full height leaves room for this: its top is at 110, so the label
            // spans 86 to 108, below the heading, which ends at 80.
            painter.drawText(QRectF(x, bar.top() - 24, slot, 22), Qt::AlignCenter,
                             percentText(rate));
        }
        // "Genitiv" over "Plural", the answers below.
        const QString name = answerCaseNames()[i];
        painter.setPen(chartInk);
        painter.setFont(chartFont(15));
        painter.drawText(QRectF(x, plot.bottom() + 8, slot, 40), Qt::AlignHCenter | Qt::AlignTop,
                         QString(name).replace(u' ', u'\n'));
        painter.setPen(chartFaint);
        painter.setFont(chartFont(13));
        painter.drawText(QRectF(x, plot.bottom() + 52, slot, 20), Qt::AlignHCenter | Qt::AlignTop,
                         u"%1 Antw."_s.arg(count.answers));
    }
    painter.setPen(QPen(chartInk, 1.5));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());

    painter.setFont(chartFont(16, true));
    drawUprightAxisTitle(painter, plot, u"Fehlerquote in Prozent"_s);
    return canvas.finish();
}

} // namespace beugung
