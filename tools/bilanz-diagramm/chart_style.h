// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

namespace beugung {

// What the charts of bilanz-diagramm share, so that they look like one family: the colours of
// text and grid, the font, the canvas, the heading and the upright axis title.

inline const QColor chartInk(0x33, 0x33, 0x33);
inline const QColor chartFaint(0x77, 0x77, 0x77);
inline const QColor chartGrid(0xe3, 0xe3, 0xe3);

// Liberation Sans at `pixelSize` pixels: the same look on every machine that has the font.
QFont chartFont(int pixelSize, bool bold = false);

// A white canvas of `size` and a smoothing painter on it.
class ChartCanvas {
public:
    explicit ChartCanvas(QSize size);
    ChartCanvas(const ChartCanvas &) = delete;
    ChartCanvas &operator=(const ChartCanvas &) = delete;

    QPainter &painter() { return m_painter; }
    // Ends the painting and hands over the chart.
    QImage finish();

private:
    QImage m_image;
    QPainter m_painter;
};

// The title and, below it in grey, the line that sums the chart up, across the top of a chart
// `width` pixels wide.
void drawChartHeading(QPainter &painter, int width, const QString &title, const QString &summary);

// The grid lines of a percent axis from `lowest` to `highest` across `plot`, every `step`, each
// named "40 %" at its left, in the painter's font.
void drawPercentGrid(QPainter &painter, const QRectF &plot, double lowest, double highest,
                     double step);

// `title` along the left of `plot`, read from bottom to top, in the painter's font and pen.
void drawUprightAxisTitle(QPainter &painter, const QRectF &plot, const QString &title);

} // namespace beugung
