#pragma once

#include <QPoint>

class QFont;
class QPainter;

// A horizontal coordinate ruler from origin over length pixels, labelled from first to last value, with
// an arrowhead at its right end and as many evenly spaced labelled ticks as fit. Draws nothing for an
// inactive painter, equal end values, or a ruler shorter than its arrow.
void drawCoordinateRuler(QPainter& painter, QPoint origin, int length, int first, int last, const QFont& font,
                         int arrowLength, int arrowHalfHeight);
