// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart_style.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace beugung {

// Provides the font, the canvas and the fixed parts that charts are built from. A chart draws
// through the painter of a ChartCanvas and calls finish() last to get the image. The grid and the
// axis title use the font set by the caller, so it must be set before each; the heading and the
// grid leave their own pen behind, while the axis title restores the painter.
QFont chartFont(int pixelSize, bool bold)
{
    QFont f(u"Liberation Sans"_s);
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

ChartCanvas::ChartCanvas(QSize size) : m_image(size, QImage::Format_RGB32)
{
    m_image.fill(Qt::white);
    m_painter.begin(&m_image);
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
}

QImage ChartCanvas::finish()
{
    // Painting must end before the image is handed out; the reference from painter() is of no use
    // for drawing afterwards.
    m_painter.end();
    return m_image;
}

void drawChartHeading(QPainter &painter, int width, const QString &title, const QString &summary)
{
    painter.setPen(chartInk);
    painter.setFont(chartFont(26, true));
    painter.drawText(QRectF(40, 18, width - 80, 36), Qt::AlignLeft | Qt::AlignVCenter, title);
    painter.setPen(chartFaint);
    painter.setFont(chartFont(16));
    painter.drawText(QRectF(40, 56, width - 80, 24), Qt::AlignLeft | Qt::AlignVCenter, summary);
}

void drawPercentGrid(QPainter &painter, const QRectF &plot, double lowest, double highest,
                     double step)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // The small allowance keeps the top line when adding up steps lands a hair above `highest`.
    // `step` must be above zero, or the loop would not end, and `highest` above `lowest`, as their
    // difference is a divisor.
    for (double rate = lowest; rate <= highest + 1e-9; rate += step) {
        const double y = plot.bottom() - (rate - lowest) / (highest - lowest) * plot.height();
        painter.setPen(QPen(chartGrid, 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(chartInk);
        painter.drawText(QRectF(plot.left() - 80, y - 10, 70, 20),
                         Qt::AlignRight | Qt::AlignVCenter,
                         german.toString(rate, 'f', 0) + u" %"_s);
    }
}

void drawUprightAxisTitle(QPainter &painter, const QRectF &plot, const QString &title)
{
    painter.save();
    // After the turn, x runs up the page. The text box is therefore as wide as the plot is high,
    // and is centred on the plot's middle, 28 pixels from the left edge.
    painter.translate(28, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -14, plot.height(), 28), Qt::AlignCenter, title);
    painter.restore();
}

} // namespace beugung
