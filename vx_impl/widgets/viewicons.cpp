/*
 * Paints the small button and dialog pictures in code. Each viewIcon call draws a fresh,
 * transparent 16 by 16 pixmap in dark gray, picks the shape from the enum value, and wraps the
 * pixmap in a QIcon.
 */
#include "viewicons.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace {

QPixmap paint(ViewIcon which)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    switch (which) {
    case ViewIcon::Up:
        p.drawPolygon(QPolygon({QPoint(3, 11), QPoint(13, 11), QPoint(8, 5)}));
        break;
    case ViewIcon::Down:
        p.drawPolygon(QPolygon({QPoint(3, 5), QPoint(13, 5), QPoint(8, 11)}));
        break;
    case ViewIcon::Minus:
        p.drawRect(3, 7, 10, 2);
        break;
    case ViewIcon::Plus:
        // Plus is the minus bar with a vertical bar of the same size crossing its middle.
        p.drawRect(3, 7, 10, 2);
        p.drawRect(7, 3, 2, 10);
        break;
    // Only the position icon uses a pen: it draws a baseline near the bottom, under a blue
    // triangle that points down.
    case ViewIcon::Position:
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.drawLine(1, 12, 15, 12);
        p.setBrush(QColor(0, 125, 227));
        p.drawPolygon(QPolygon({QPoint(4, 3), QPoint(12, 3), QPoint(8, 10)}));
        break;
    }
    return pixmap;
}

} // namespace

QIcon viewIcon(ViewIcon which)
{
    return QIcon(paint(which));
}
