/*
 * Draws the axis line and its arrowhead, then the first and last values below each end. It then
 * asks CoordinateRulerLayout for tick positions relative to origin and draws each tick with its
 * label where one fits.
 */
#include "coordinateruler.h"

#include "coordinaterulerlayout.h"
#include "numberformat.h"

#include <QFontMetrics>
#include <QPainter>

void drawCoordinateRuler(QPainter& painter, QPoint origin, int length, int first, int last, const QFont& font,
                         int arrowLength, int arrowHalfHeight)
{
    if (!painter.isActive() || first == last || length < arrowLength)
        return;
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    // Measured on the painter's device: its resolution, not the screen's, decides how wide text is drawn.
    const QFontMetrics metrics(font, painter.device());
    const int digitWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    const int lineHeight = metrics.height();
    const QString firstLabel = formatGroupedNumber(first);
    const QString lastLabel = formatGroupedNumber(last);
    const int firstWidth = metrics.horizontalAdvance(firstLabel);
    const int lastWidth = metrics.horizontalAdvance(lastLabel);

    const int x = origin.x(), y = origin.y();
    painter.drawLine(x, y, x + length, y);
    // The tip sits on the line's last pixel, length - 1 from its start.
    const int tipX = x + length - 1;
    painter.drawLine(tipX, y, tipX - arrowLength, y - arrowHalfHeight);
    painter.drawLine(tipX, y, tipX - arrowLength, y + arrowHalfHeight);

    // Labels hang one line height below the axis.
    const int baseline = y + lineHeight;
    painter.drawText(QPoint(x + 2, baseline), firstLabel);
    // The last label ends 2 pixels inside the ruler's right end.
    painter.drawText(QPoint(x + length - 2 - lastWidth, baseline), lastLabel);

    // Given the real text width, the layout hides labels that would overflow even when the
    // digit-count estimate says they fit.
    const CoordinateRulerLayout layout(length, first, last, digitWidth, firstWidth, lastWidth,
                                       [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    for (const CoordinateRulerLayout::Tick& tick : layout.getTicks()) {
        // Each tick is a 5-pixel mark centred on the axis.
        painter.drawLine(x + tick.x, y - 2, x + tick.x, y + 2);
        if (tick.labelShown)
            painter.drawText(QPoint(x + tick.labelX, baseline), tick.label);
    }
}
