/*
 * Draws each feature-editing icon with QPainter onto a new transparent 16 x 16 pixmap and wraps
 * the pixmap in a QIcon.
 */
#include "featureediticons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

QPixmap paint(FeatureEditIcon which)
{
    // The pixmap is filled transparent first, so only the painted shapes show.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The icons share this dark ink and violet accent.
    const QColor ink(40, 40, 40);
    const QColor accent(85, 0, 255);
    switch (which) {
    case FeatureEditIcon::Window:
        // A feature arrow over a strand.
        p.setPen(QPen(ink, 1));
        p.drawLine(1, 12, 15, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        // A five-point arrow pointing right, drawn above the strand line.
        p.drawPolygon(QPolygon({QPoint(2, 4), QPoint(10, 4), QPoint(14, 7), QPoint(10, 10), QPoint(2, 10)}));
        break;
    case FeatureEditIcon::AddQualifier:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 140, 60));
        // Two crossing rectangles form a green plus sign.
        p.drawRect(3, 7, 10, 2);
        p.drawRect(7, 3, 2, 10);
        break;
    case FeatureEditIcon::OnSequence:
        // The bar lies on the letters of the strand.
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRect(1, 6, 14, 4);
        p.setBrush(ink);
        p.drawRect(1, 13, 14, 1);
        break;
    case FeatureEditIcon::OnTranslation:
        // The bar lies on the amino-acid row below the strand.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(1, 2, 14, 1);
        p.setBrush(accent);
        // Three accent blocks on the lower row.
        p.drawRect(1, 9, 4, 4);
        p.drawRect(6, 9, 4, 4);
        p.drawRect(11, 9, 4, 4);
        break;
    }
    return pixmap;
}

} // namespace

// Paints anew on every call; nothing is cached.
QIcon featureEditIcon(FeatureEditIcon which)
{
    return QIcon(paint(which));
}
